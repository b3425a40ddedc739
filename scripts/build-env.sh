# Sourced by the project's commands: installs what is missing and builds the Windows tree.
md_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$md_root/scripts/setup.sh"
export MD_BUILD_DIR="${MD_BUILD_DIR:-$md_root/build}"

md_build_windows() {
  cmake -S "$md_root" -B "$MD_BUILD_DIR/win" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$md_root/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$MD_BUILD_DIR/win" -j "$(nproc)"
}
