#!/usr/bin/env bash
# Builds Melodeck's installer alone (with the programs it carries) and prints where it is.
# The file is unsigned; the tests sign their copies with the test publisher's certificate.
set -euo pipefail
. "$(dirname "$0")/build-env.sh"
cmake -S "$md_root" -B "$MD_BUILD_DIR/win" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$md_root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$MD_BUILD_DIR/win" -j "$(nproc)" --target installer
ls "$MD_BUILD_DIR"/win/installer/Melodeck-Setup-*.exe | grep -v -- "-Setup-.*\.0\.0\.0\.exe$" || true
