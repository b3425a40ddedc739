#!/usr/bin/env bash
# Installs what building and testing need on Debian 12. Idempotent: a package that is
# already there is not asked for again, so a warm machine pays nothing.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine fonts-liberation
  xvfb xauth cmake make ninja-build googletest nlohmann-json3-dev
  clang libclang-rt-14-dev imagemagick x11-apps xdotool chromium python3
  openssl osslsigncode nsis iproute2 nasm curl ccache
  fonts-materialdesignicons-webfont libx11-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's binary JPEG library does not link with the cross compiler, so the build compiles
# Debian's source of it. It is fetched here, with the packages, and checked, so the build itself
# needs no network.
deps="$(cd "$(dirname "$0")/.." && pwd)/.deps"
jpeg="$deps/libjpeg-turbo_2.1.5.orig.tar.gz"
jpeg_sha256=254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c
if ! echo "$jpeg_sha256  $jpeg" | sha256sum --check --status 2>/dev/null; then
  mkdir -p "$deps"
  echo "Fetching Debian's libjpeg-turbo 2.1.5 source"
  part=$(mktemp "$deps/libjpeg-turbo.XXXXXX") # two set-ups at once each fetch their own
  trap 'rm -f "$part"' EXIT
  curl -fsSL --retry 3 --connect-timeout 20 --max-time 300 -o "$part" \
    https://deb.debian.org/debian/pool/main/libj/libjpeg-turbo/libjpeg-turbo_2.1.5.orig.tar.gz
  if ! echo "$jpeg_sha256  $part" | sha256sum --check --status; then
    echo "libjpeg-turbo source: checksum mismatch" >&2
    exit 1
  fi
  mv "$part" "$jpeg"
fi
