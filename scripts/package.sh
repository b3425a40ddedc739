#!/usr/bin/env bash
# Builds Melodeck's installer alone, as a release (no development overrides), in its own build
# tree, and prints where it is. The file is unsigned; the tests sign their copies with the test
# publisher's certificate.
set -euo pipefail
. "$(dirname "$0")/build-env.sh"
release="$MD_BUILD_DIR/release"
cmake -S "$md_root" -B "$release" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$md_root/cmake/mingw-w64-x86_64.cmake" -DMELODECK_DEV_OVERRIDES=OFF >/dev/null
cmake --build "$release" -j "$(nproc)" --target installer
ls "$release"/installer/Melodeck-Setup-*.exe
