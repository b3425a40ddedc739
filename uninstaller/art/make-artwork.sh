#!/usr/bin/env bash
# Draws the wizard's pictures from note.mvg (the program icon's note) with ImageMagick:
# Installer_Logo.png (75 x 75, the program icon) and Cover_Image.png (343 x 615, the side panel).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: make-artwork.sh OUTPUT_FOLDER}
mkdir -p "$out"
note=$(grep -v '^\s*#' "$here/note.mvg")
plain=(-strip -define png:exclude-chunks=date,time -depth 8)

# The icon at four times its size, then reduced: smooth edges at 75 pixels.
convert -size 256x256 xc:none -fill '#FF5470' -draw "roundrectangle 8,8 247,247 52,52" -draw "$note" \
  -filter Lanczos -resize 75x75 "${plain[@]}" "PNG32:$out/Installer_Logo.png"

# Rings and level bars, the white note with a soft shadow in the middle of the rings.
rings=()
for r in 120 170 220 270; do rings+=(-draw "circle 171,250 171,$((250 - r))"); done
bars=()
x=86
for top in 520 500 470 490 455 485 505 525; do
  bars+=(-draw "roundrectangle $x,$top $((x + 12)),560 6,6")
  x=$((x + 24))
done
convert -size 343x615 gradient:'#FF6B82-#7B2E8E' \
  \( -size 343x615 xc:none -fill none -stroke 'rgba(255,255,255,0.10)' -strokewidth 2 "${rings[@]}" \) \
  -composite \
  \( -size 256x256 xc:none -draw "$note" -trim +repage -resize 150x150 \
     \( +clone -background 'rgba(60,0,40,0.45)' -shadow 60x8+0+8 \) +swap -background none -layers merge \
     +repage \) -gravity center -geometry +0-57 -composite \
  \( -size 343x615 xc:none -fill 'rgba(255,255,255,0.22)' "${bars[@]}" \) -gravity northwest -composite \
  "${plain[@]}" "PNG32:$out/Cover_Image.png"
