#!/usr/bin/env bash
# Prepares the build tree's Wine prefix once: every later Wine process finds it ready.
# Needs DISPLAY set (a wineserver that started without one can never open a top-level window).
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"

marker="$WINEPREFIX/.melodeck-prefix-v1"
if [ ! -f "$marker" ]; then
  echo "Preparing Wine prefix in $WINEPREFIX"
  mkdir -p "$HOME"
  # A first start of a new prefix has been seen to fail once (exit 53, no kernel32 in the
  # half-made prefix); it is made again from scratch, once.
  if ! "$WINE" wineboot --init >/dev/null 2>&1; then
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$HOME"
    "$WINE" wineboot --init >/dev/null 2>&1
  fi
  wineserver -w

  # Debian's Wine does not load its own fonts: without them there is no Tahoma.
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
  cp -n /usr/share/fonts/truetype/liberation/*.ttf "$fonts/" 2>/dev/null || true

  reg="$WINEPREFIX/melodeck-setup.reg"
  cat >"$reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="Y"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"Segoe UI"="Tahoma"
"Segoe UI Semibold"="Tahoma"
"Segoe UI Semilight"="Tahoma"
"Segoe UI Light"="Tahoma"
"Segoe UI Black"="Tahoma"
"Arial"="Liberation Sans"
"Segoe Fluent Icons"="Tahoma"
"Segoe MDL2 Assets"="Tahoma"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall]
REG
  "$WINE" regedit /S "$reg" >/dev/null 2>&1
  "$WINE" winecfg -v win10 >/dev/null 2>&1
  wineserver -w
  touch "$marker"
fi

# Windowed hosting: Wine must not paint over the browser's window inside its own. As for a user
# (the installer writes it for Melodeck.exe), it is set for the programs that host pages only:
# with it, GDI reads nothing back from a window, which other tests do. Checked in the saved
# registry, so a prefix made before this setting gets it too.
for program in Melodeck.exe runtime_tests.exe runtime_host.exe runtime_bench.exe shell_tests.exe \
  media_keys_tests.exe melodeck_tests.exe start_bench.exe; do
  if ! grep -qF "[Software\\\\Wine\\\\AppDefaults\\\\$program\\\\X11 Driver]" "$WINEPREFIX/user.reg" 2>/dev/null; then
    "$WINE" reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\X11 Driver" /v ClientSideGraphics /d N /f >/dev/null 2>&1
  fi
done
