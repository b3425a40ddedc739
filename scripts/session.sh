# Sourced: starts an Xvfb display and a persistent wineserver with Wine's background
# services, outside of any test runner (they would hold its output pipe open), and stops
# both on exit by PID.
: "${MD_BUILD_DIR:?}"
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

md_xvfb_pid=""
md_session_stop() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$md_xvfb_pid" ] && kill "$md_xvfb_pid" 2>/dev/null && wait "$md_xvfb_pid" 2>/dev/null
  md_xvfb_pid=""
}

md_session_start() {
  if [ -z "${MD_USE_OWN_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    local n i
    for n in $(seq 90 130); do
      # A display of another session may exist only as an abstract socket (a private mount
      # namespace hides its file), so both are checked.
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      ss -xlH 2>/dev/null | grep -q "@/tmp/.X11-unix/X$n " && continue
      Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
      md_xvfb_pid=$!
      for i in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$md_xvfb_pid" 2>/dev/null || break
        sleep 0.1
      done
      if kill -0 "$md_xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        break
      fi
      kill "$md_xvfb_pid" 2>/dev/null || true
      wait "$md_xvfb_pid" 2>/dev/null || true
      md_xvfb_pid=""
    done
    [ -n "$md_xvfb_pid" ] || { echo "no free X display" >&2; return 1; }
  fi
  trap md_session_stop EXIT
  "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
  wineserver -p >/dev/null 2>&1 </dev/null
  # Wine's services (explorer, services.exe) start here, not under ctest: a desktop process
  # that the first window of a test started would hold that test's output open to the end.
  "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
  # Nothing but the demo opens a web address in the host's browser: unless MD_OPEN_URLS is set
  # (scripts/run.sh), the prefix's browser is a script that only writes the address to
  # MD_URL_LOG (or nowhere).
  if [ -z "${MD_OPEN_URLS:-}" ]; then
    "$WINE" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/url-log.sh" /f \
      >/dev/null 2>&1 </dev/null
  else
    "$WINE" reg delete 'HKCU\Software\Wine\WineBrowser' /v Browsers /f >/dev/null 2>&1 </dev/null || true
  fi
  "$WINE" explorer.exe /desktop >/dev/null 2>&1 </dev/null &
  "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
}
