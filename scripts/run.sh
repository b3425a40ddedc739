#!/usr/bin/env bash
# Builds the Windows programs and runs them under Wine. Until the shell program exists this
# runs a smoke check of the common library on the project's own Wine prefix.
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
"$root/cmake/wine-run.sh" ./test_child.exe params /Tray "C:\\Program Files\\Melodeck" -Debug
"$root/cmake/wine-run.sh" ./common_tests.exe --gtest_brief=1 --gtest_filter='Registry*:ShellFolders*'
echo "Smoke check passed."
