#!/usr/bin/env bash
# Runs a Windows program under the project's own Wine prefix (never the user's).
# WINEPREFIX, DISPLAY and HOME come from scripts/wine-env.sh when the caller has not set them.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/wine-env.sh"
exec "$WINE" "$@"
