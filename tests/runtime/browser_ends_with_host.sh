#!/usr/bin/env bash
# The browser behind the runtime, seen from the host system: while a program hosts it, none of
# the browser's processes listens on a TCP port; a kill -9 of the hosting program ends the
# browser within a few seconds and leaves none of its processes behind.
# Usage: browser_ends_with_host.sh <runtime_host.exe>
set -u
host_exe=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
profile=$(mktemp -d /tmp/md-runtime-host-XXXXXX)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The processes whose command line names this profile (listed, never killed by the pattern).
profile_pids() { pgrep -f -- "--user-data-dir=$profile" || true; }
cleanup() {
  [ -n "${host:-}" ] && kill -KILL "$host" 2>/dev/null
  for p in $(profile_pids); do kill -KILL "$p" 2>/dev/null; done
  rm -rf "$profile"
}
trap cleanup EXIT

"$root/cmake/wine-run.sh" "$host_exe" "Z:${profile//\//\\}" >"$profile.log" 2>&1 &
host=$!
for _ in $(seq 1 900); do
  [ -e "$profile/ready" ] && break
  kill -0 "$host" 2>/dev/null || break
  sleep 0.1
done
[ -e "$profile/ready" ] || { fail "the host never showed its page"; cat "$profile.log"; exit 1; }
browser=$(cat "$profile/MdRuntimeBrowser.pid")
echo "host pid $host, browser pid $browser"
kill -0 "$browser" || fail "the browser named in the pid file does not run"

# 1. Nothing of the browser listens: not the browser, not any process of its profile.
listening=$(ss -ltnpH)
for p in $browser $(profile_pids); do
  if grep -q "pid=$p," <<<"$listening"; then
    fail "process $p of the browser listens:"
    grep "pid=$p," <<<"$listening"
  fi
done
[ -e "$profile/DevToolsActivePort" ] && fail "the browser announced a DevTools port"
echo "browser processes: $(profile_pids | wc -l), listening sockets among them: none found above"

# 2. kill -9 of the host ends the browser (bounded poll, by pid) and leaves nothing behind.
start=$(date +%s%N)
kill -KILL "$host"
wait "$host" 2>/dev/null
ended=""
for _ in $(seq 1 150); do
  if ! kill -0 "$browser" 2>/dev/null || grep -q '^[^)]*) Z' "/proc/$browser/stat" 2>/dev/null; then
    ended=1
    break
  fi
  sleep 0.1
done
elapsed=$((($(date +%s%N) - start) / 1000000))
[ -n "$ended" ] && echo "the browser ended ${elapsed} ms after kill -9 of its host" ||
  fail "the browser still runs ${elapsed} ms after kill -9 of its host"
left=""
for _ in $(seq 1 50); do
  left=$(profile_pids)
  [ -z "$left" ] && break
  sleep 0.1
done
[ -z "$left" ] || { fail "processes left behind:"; ps -o pid,stat,args -p "$(echo $left | tr ' ' ,)"; }

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
