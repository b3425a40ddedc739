#!/usr/bin/env bash
# Builds everything, serves the demo music web app on 127.0.0.1 and runs Melodeck on it under
# Wine: on your own X display when there is one, else on a private Xvfb display. A screenshot
# of the running program is written to build/win/screenshots/melodeck-demo.png.
# Arguments go to Melodeck (for example -debug or -tray).
set -euo pipefail
. "$(dirname "$0")/build-env.sh"
md_build_windows
export MD_USE_OWN_DISPLAY="${DISPLAY:+1}"
export MD_OPEN_URLS=1 # a link the demo opens in a new window goes to the host's browser
. "$md_root/scripts/session.sh"
md_session_start
cd "$MD_BUILD_DIR/win"
mkdir -p screenshots

port="${MELODECK_DEMO_PORT:-8931}"
"$md_root/cmake/wine-run.sh" ./demo_server.exe --port "$port" >demo-server.log 2>&1 &
server=$!
for _ in $(seq 1 200); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
export MELODECK_HOME_URL="http://127.0.0.1:$port/"

# Melodeck asks the local version service (with the test CA trusted for it alone). It offers
# MELODECK_DEMO_UPDATE_VERSION, by default Melodeck's own version, so nothing is offered; with a
# newer one (1.3) the update is offered and hands over to a test-signed stand-in installer.
update_port="${MELODECK_DEMO_UPDATE_PORT:-8932}"
service="$MD_BUILD_DIR/win/update-service"
python3 "$service/version_service.py" --port "$update_port" --portfile "$service/demo-ports.txt" \
  --cert "$service/server.pem" --key "$service/server.key" --files "$service/files" \
  --untrusted-cert "$service/untrusted.pem" --untrusted-key "$service/untrusted.key" \
  >update-service.log 2>&1 &
update_service=$!
installer="https%3A%2F%2F127.0.0.1%3A$update_port%2Ffiles%2Finstaller-signed.exe"
offered="${MELODECK_DEMO_UPDATE_VERSION:-1.2.1}"
export MELODECK_UPDATE_ENDPOINT="https://127.0.0.1:$update_port/answer?version=$offered&updateurl=$installer"

stop_demo() {
  kill "$server" "$update_service" 2>/dev/null || true
  [ -n "${melodeck:-}" ] && kill "$melodeck" 2>/dev/null || true
  # Melodeck's browser ends by itself when Melodeck ends (its pipe closes), here with Wine.
  md_session_stop
}
trap stop_demo EXIT

"$md_root/scripts/with-test-ca.sh" "$service/ca.pem" "$md_root/cmake/wine-run.sh" ./dist/Melodeck.exe "$@" \
  >melodeck.log 2>&1 &
melodeck=$!
sleep "${MELODECK_SCREENSHOT_DELAY:-12}"
import -window root screenshots/melodeck-demo.png 2>/dev/null || true
echo "Melodeck runs on display $DISPLAY with the demo at $MELODECK_HOME_URL"
echo "Screenshot: $MD_BUILD_DIR/win/screenshots/melodeck-demo.png"
if [ -z "$MD_USE_OWN_DISPLAY" ]; then
  if [ -t 0 ]; then
    read -r -p "Press Enter to end the demo. " _
  else
    sleep "${MELODECK_DEMO_SECONDS:-60}"
  fi
else
  echo "Close it with Exit in its tray menu."
  wait "$melodeck" || true
fi
