#!/usr/bin/env bash
# Refreshes the README's pictures in docs/ from the screenshots the tests wrote:
#   scripts/refresh-docs.sh [SCREENSHOTS_FOLDER]   (default: build/win/screenshots)
# Each picture is cut to its window, at most 900 px wide and kept under about 150 KB. A picture
# whose screenshot is missing keeps its old copy and is named at the end (exit code 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
from="${1:-${MD_BUILD_DIR:-$root/build}/win/screenshots}"
docs="$root/docs"
# A screenshot of this size is the whole test display (scripts/session.sh): it is cut down to
# the window on it. Others are pictures of one window already.
screen="${MD_SCREEN_SIZE:-1600x1000}"
max_bytes=153600

# docs picture, then the screenshots it may come from, the first found taken; a name ending in
# "@screen" is a picture of the whole display whatever its size (scripts/run.sh's).
pictures=(
  "melodeck.png shell-main-window.png melodeck-demo.png@screen"
  "melodeck-settings.png shell-settings-dialog.png"
  "sweepkit-welcome-light.png wizard-welcome-light.png"
  "sweepkit-welcome-dark.png wizard-welcome-dark.png"
  "sweepkit-uninstall-light.png wizard-uninstall-light.png"
  "sweepkit-uninstall-dark.png wizard-uninstall-dark.png"
  "toolkit-gallery-light.png gallery-light.png"
  "toolkit-gallery-dark.png gallery-dark.png"
)

command -v convert >/dev/null || {
  echo "ImageMagick's convert is needed (scripts/setup.sh installs it)" >&2
  exit 1
}
mkdir -p "$docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes screenshot $1 as docs picture $2; $3 is "screen" for a picture of the whole display.
refresh() {
  local source=$1 target=$2 kind=$3 out="$work/$2"
  local cut=()
  if [ "$kind" = screen ] || [ "$(identify -format '%wx%h' "$source")" = "$screen" ]; then
    # Wine's windows have a frame, so the window is what differs from the black display around.
    cut=(-bordercolor black -border 1 -trim +repage)
  fi
  convert "$source" "${cut[@]}" -resize '900x>' -depth 8 -strip -define png:compression-level=9 "$out"
  if [ "$(stat -c %s "$out")" -gt "$max_bytes" ]; then
    # Too large as true colour (a photo-like page): a palette of 256 colours.
    convert "$out" -colors 256 -strip -define png:compression-level=9 "PNG8:$out"
  fi
  if [ "$(stat -c %s "$out")" -gt "$max_bytes" ]; then
    echo "warning: docs/$target is still over $max_bytes bytes" >&2
  fi
  mv "$out" "$docs/$target"
  echo "docs/$target  <- $(basename "$source")  ($(identify -format '%wx%h' "$docs/$target"), $(stat -c %s "$docs/$target") bytes)"
}

missing=()
for entry in "${pictures[@]}"; do
  read -r target sources <<<"$entry"
  found=
  for candidate in $sources; do
    name=${candidate%@screen}
    kind=window
    [ "$name" != "$candidate" ] && kind=screen
    if [ -f "$from/$name" ]; then
      refresh "$from/$name" "$target" "$kind"
      found=1
      break
    fi
  done
  [ -n "$found" ] || missing+=("docs/$target (from $(echo "$sources" | sed "s/@screen//g; s/ / or /g"))")
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "Not in $from, kept as they were:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
