# Sourced by the project's commands: installs what is missing and builds the Windows tree.
md_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$md_root/scripts/setup.sh"
export MD_BUILD_DIR="${MD_BUILD_DIR:-$md_root/build}"
# Paths below the tree are hashed relative to it and the build folder is left out of the hash,
# so clones in other folders share one compiler cache.
export CCACHE_BASEDIR="$md_root" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# The build the tests and the demo use honours the MELODECK_* environment overrides; a release is
# configured without them (MELODECK_DEV_OVERRIDES=OFF here, or the option's default elsewhere).
md_build_windows() {
  cmake -S "$md_root" -B "$MD_BUILD_DIR/win" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$md_root/cmake/mingw-w64-x86_64.cmake" \
    -DMELODECK_DEV_OVERRIDES="${MELODECK_DEV_OVERRIDES:-ON}" >/dev/null
  cmake --build "$MD_BUILD_DIR/win" -j "$(nproc)"
}
