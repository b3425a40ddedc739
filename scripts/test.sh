#!/usr/bin/env bash
# Builds everything and runs every test: the native portable-core tests under sanitizers with
# a short run of each fuzz target, then the Windows tests under Wine on a private Xvfb display.
set -euo pipefail
. "$(dirname "$0")/build-env.sh"
root=$md_root
jobs=$(nproc)

echo "== Native portable core (ASan, UBSan, libFuzzer)"
CC=clang CXX=clang++ cmake -S "$root" -B "$MD_BUILD_DIR/native" -G Ninja -Wno-dev >/dev/null
cmake --build "$MD_BUILD_DIR/native" -j "$jobs"
ctest --test-dir "$MD_BUILD_DIR/native" --output-on-failure -j "$jobs"

echo "== Windows build"
md_build_windows

echo "== Windows tests under Wine"
. "$root/scripts/session.sh"
export MD_URL_LOG="$MD_BUILD_DIR/win/opened-urls.log"
rm -f "$MD_URL_LOG"
md_session_start
status=0
# The update tests' CA is trusted by this run only (a private mount namespace), never the host.
"$root/scripts/with-test-ca.sh" "$MD_BUILD_DIR/win/update-service/ca.pem" \
  ctest --test-dir "$MD_BUILD_DIR/win" --output-on-failure -j 2 || status=$?
if [ -s "$MD_URL_LOG" ]; then
  echo "== Web addresses the tests asked the browser to open"
  cat "$MD_URL_LOG"
fi
exit "$status"
