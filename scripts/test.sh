#!/usr/bin/env bash
# Builds everything and runs every test: the native portable-core tests under sanitizers with
# a short run of each fuzz target, then the Windows tests under Wine on a private Xvfb display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

export MD_BUILD_DIR="${MD_BUILD_DIR:-$root/build}"
jobs=$(nproc)

echo "== Native portable core (ASan, UBSan, libFuzzer)"
CC=clang CXX=clang++ cmake -S "$root" -B "$MD_BUILD_DIR/native" -G Ninja -Wno-dev >/dev/null
cmake --build "$MD_BUILD_DIR/native" -j "$jobs"
ctest --test-dir "$MD_BUILD_DIR/native" --output-on-failure

echo "== Windows build"
cmake -S "$root" -B "$MD_BUILD_DIR/win" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$MD_BUILD_DIR/win" -j "$jobs"

echo "== Windows tests under Wine"
. "$root/scripts/session.sh"
md_session_start
ctest --test-dir "$MD_BUILD_DIR/win" --output-on-failure -j 2
