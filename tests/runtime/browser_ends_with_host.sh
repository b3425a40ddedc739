#!/usr/bin/env bash
# The browser behind the runtime, seen from the host system: while a program hosts it, none of
# the browser's processes listens on a TCP port; the page is shown by the browser's own window
# (one X helper per page) unless MELODECK_VIEW_MODE says otherwise; and whether the hosting
# program is killed with kill -9, exits normally or destroys its window first, the browser and
# the helper end within a few seconds and leave none of their processes behind.
# Usage: browser_ends_with_host.sh <runtime_host.exe>
set -u
host_exe=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
expected_mode=${MELODECK_VIEW_MODE:-windowed}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The processes of one profile: the browser's (named by its folder on their command line) and
# the helpers' (named by their pipe in it). Listed, never killed by the pattern.
browser_pids() { pgrep -f -- "--user-data-dir=$profile" || true; }
helper_pids() { pgrep -f -- "$profile/MdView" || true; }
count() { echo $# ; }
cleanup() {
  [ -n "${host:-}" ] && kill -KILL "$host" 2>/dev/null
  if [ -n "${profile:-}" ]; then
    for p in $(browser_pids) $(helper_pids); do kill -KILL "$p" 2>/dev/null; done
    rm -rf "$profile" "$profile.log"
  fi
  host="" profile=""
}
trap cleanup EXIT

# Starts the host on a new profile and waits until it shows its page.
start_host() {
  profile=$(mktemp -d /tmp/md-runtime-host-XXXXXX)
  "$root/cmake/wine-run.sh" "$host_exe" "Z:${profile//\//\\}" "$@" >"$profile.log" 2>&1 &
  host=$!
  for _ in $(seq 1 900); do
    [ -e "$profile/ready" ] && break
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
  done
  [ -e "$profile/ready" ] || { fail "the host never showed its page"; cat "$profile.log"; return 1; }
  browser=$(cat "$profile/MdRuntimeBrowser.pid")
  mode=$(tr -d "\r\n" <"$profile/ready")
  [ "$mode" = "$expected_mode" ] || fail "the page is shown as $mode, not $expected_mode"
}

# Bounded poll until no process of the profile is left; how long that took.
expect_all_ended() {
  local what=$1 start left=""
  start=$(date +%s%N)
  for _ in $(seq 1 150); do
    left="$(browser_pids) $(helper_pids)"
    [ -z "${left// /}" ] && break
    sleep 0.1
  done
  local elapsed=$((($(date +%s%N) - start) / 1000000))
  if [ -z "${left// /}" ]; then
    echo "$what: no process of the browser or helper left after ${elapsed} ms"
  else
    fail "$what: processes left after ${elapsed} ms:"
    ps -o pid,stat,args -p "$(echo $left | tr ' ' ,)" | cut -c1-160
  fi
}

# 1. While shown: nothing of the browser listens; the browser runs, with one helper per page
#    when windowed. Then kill -9 of the host ends both.
start_host || exit 1
echo "host pid $host, browser pid $browser, shown $mode"
kill -0 "$browser" || fail "the browser named in the pid file does not run"
listening=$(ss -ltnpH)
for p in $browser $(browser_pids); do
  if grep -q "pid=$p," <<<"$listening"; then
    fail "process $p of the browser listens:"
    grep "pid=$p," <<<"$listening"
  fi
done
[ -e "$profile/DevToolsActivePort" ] && fail "the browser announced a DevTools port"
helpers=$(count $(helper_pids))
echo "browser processes: $(count $(browser_pids)), helpers: $helpers, listening sockets among them: none"
[ "$(count $(browser_pids))" -gt 0 ] || fail "no browser process found"
if [ "$expected_mode" = windowed ]; then
  [ "$helpers" -eq 1 ] || fail "$helpers helpers run for one page"
else
  [ "$helpers" -eq 0 ] || fail "$helpers helpers run for a screencast"
fi
kill -KILL "$host"
wait "$host" 2>/dev/null
host=""
expect_all_ended "kill -9 of the host"
cleanup

# 2. The host destroys its window and exits normally.
start_host exit || exit 1
wait "$host" 2>/dev/null
host=""
expect_all_ended "a normal exit"
cleanup

# 3. The host destroys its window and runs on: the browser ends with its last page.
start_host close-window || exit 1
expect_all_ended "the window destroyed first"
kill -0 "$host" 2>/dev/null || fail "the host ended before the browser was checked"
cleanup

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
