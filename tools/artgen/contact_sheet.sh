#!/usr/bin/env bash
# Rasterizes SVGs and montages them on a checker-free pastel backdrop for review.
# Usage: contact_sheet.sh OUT.png SVG...
set -eu
out=$1; shift
tmp=$(mktemp -d)
i=0
for s in "$@"; do
  name=$(basename "$(dirname "$s")")/$(basename "$s" .svg)
  rsvg-convert "$s" -o "$tmp/$(printf %04d $i).png"
  printf '%s\n' "$name" > "$tmp/$(printf %04d $i).txt"
  i=$((i+1))
done
args=()
for p in "$tmp"/*.png; do args+=(-label "$(cat "${p%.png}.txt")" "$p"); done
montage "${args[@]}" -background '#D8D0E8' -geometry '+6+6' -tile 8x -pointsize 11 "$out"
rm -rf "$tmp"
