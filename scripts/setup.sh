#!/usr/bin/env bash
# Installs what building and testing need on Debian 12. Idempotent: a package that is
# already there is not asked for again, so a warm machine pays nothing.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine fonts-liberation
  xvfb xauth cmake make ninja-build googletest nlohmann-json3-dev
  clang libclang-rt-14-dev imagemagick x11-apps xdotool chromium python3
  openssl osslsigncode nsis iproute2 nasm
  fonts-materialdesignicons-webfont
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
