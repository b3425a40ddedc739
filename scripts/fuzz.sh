#!/usr/bin/env bash
# A longer run of one fuzz target: scripts/fuzz.sh TARGET [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target: version_parse registry_location command_line expand_environment icon_location}
seconds=${2:-600}
"$root/scripts/setup.sh"
build="${MD_BUILD_DIR:-$root/build}/native"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -Wno-dev >/dev/null
cmake --build "$build" --target "fuzz_$target"
mkdir -p "$build/corpus/$target"
exec "$build/fuzz_$target" -max_total_time="$seconds" "$build/corpus/$target" "$root/tests/fuzz/corpus/$target"
