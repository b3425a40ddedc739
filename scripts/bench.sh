#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine; each prints its measurements and a ratio against
# a reference measured in the same run. Arguments go to start_bench (--runs N, --minutes M).
set -euo pipefail
. "$(dirname "$0")/build-env.sh"
md_build_windows
cmake --build "$MD_BUILD_DIR/win" --target benches -j "$(nproc)"
. "$md_root/scripts/session.sh"
md_session_start
cd "$MD_BUILD_DIR/win"
"$md_root/cmake/wine-run.sh" ./removal_bench.exe
"$md_root/cmake/wine-run.sh" ./runtime_bench.exe
"$md_root/cmake/wine-run.sh" ./wizard_bench.exe
"$md_root/cmake/wine-run.sh" ./toolkit_bench.exe
"$md_root/cmake/wine-run.sh" ./start_bench.exe "$@"
# Built only where makensis is installed.
if [ -f ./install_bench.exe ]; then
  "$md_root/cmake/wine-run.sh" ./install_bench.exe
fi
