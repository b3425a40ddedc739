#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine; each prints its measurements and a ratio against
# a reference measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export MD_BUILD_DIR="${MD_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$MD_BUILD_DIR/win" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$MD_BUILD_DIR/win" -j "$(nproc)"
. "$root/scripts/session.sh"
md_session_start
cd "$MD_BUILD_DIR/win"
"$root/cmake/wine-run.sh" ./removal_bench.exe
