# Sourced: the environment every Wine process of the project runs with.
# MD_BUILD_DIR names the build tree that holds the prefix.
: "${MD_BUILD_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
export WINEPREFIX="${WINEPREFIX:-$MD_BUILD_DIR/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=;mscoree,mshtml=}"
export WINEARCH=win64
# Desktop and Documents must not link into the real home.
export HOME="$WINEPREFIX/home"
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=wine
export WINE
