#!/usr/bin/env bash
# Draws the program's icon, a karuta card with 「詠」 on it, and writes the two icon files the
# program's resources use: hinarekota.ico (16, 32, 48 and 256 px) and hinarekota_small.ico
# (16 and 32 px). The build uses the committed files; run this again only to change the drawing.
# Needs ImageMagick and the IPA Gothic font (packages imagemagick, fonts-ipafont-gothic).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/src/resources}
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
[[ -f $font ]] || { echo "make-icons: $font is missing (package fonts-ipafont-gothic)" >&2; exit 1; }
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cream='#f7efd6'
green='#1d5e3b'
red='#b3262b'
ink='#1a1a1a'

# draw_card SIZE GLYPH: one square image of SIZE px. The card is drawn four times larger and
# scaled down, so that the edges are smooth; the small sizes get relatively thicker borders and
# glyph strokes, or they would fade away when scaled down.
draw_card() {
  local size=$1 glyph=$2
  local s=$((size * 4))
  local border red_line weight glyph_size
  case $size in
    16) border=0.12; red_line=0;    weight=0.040; glyph_size=0.72 ;;
    32) border=0.10; red_line=0.03; weight=0.024; glyph_size=0.60 ;;
    *)  border=0.07; red_line=0.02; weight=0.016; glyph_size=0.56 ;;
  esac
  # Portrait card, like a real karuta card, centred in the square.
  local w h x0 y0 x1 y1 r b rl
  w=$(awk -v s="$s" 'BEGIN{printf "%d", s*0.76}')
  h=$(awk -v s="$s" 'BEGIN{printf "%d", s*0.98}')
  x0=$(((s - w) / 2)); y0=$(((s - h) / 2)); x1=$((x0 + w - 1)); y1=$((y0 + h - 1))
  r=$(awk -v s="$s" 'BEGIN{printf "%d", s*0.07}')
  b=$(awk -v s="$s" -v f="$border" 'BEGIN{printf "%d", s*f}')
  rl=$(awk -v s="$s" -v f="$red_line" 'BEGIN{printf "%d", s*f}')
  local stroke pt
  stroke=$(awk -v s="$s" -v f="$weight" 'BEGIN{printf "%.1f", s*f}')
  pt=$(awk -v s="$s" -v f="$glyph_size" 'BEGIN{printf "%d", s*f}')
  local args=(-size "${s}x${s}" xc:none
    -fill "$green" -draw "roundrectangle $x0,$y0 $x1,$y1 $r,$r"
    -fill "$cream" -draw "roundrectangle $((x0 + b)),$((y0 + b)) $((x1 - b)),$((y1 - b)) $((r / 2)),$((r / 2))")
  if ((rl > 0)); then
    local g=$((b + rl))
    args+=(-fill none -stroke "$red" -strokewidth "$rl"
      -draw "rectangle $((x0 + g)),$((y0 + g)) $((x1 - g)),$((y1 - g))" -stroke none)
  fi
  args+=(-font "$font" -pointsize "$pt" -fill "$ink" -stroke "$ink" -strokewidth "$stroke"
    -gravity center -annotate +0+0 "$glyph"
    -filter Lanczos -resize "${size}x${size}" -depth 8 "PNG32:$tmp/icon_$size.png")
  convert "${args[@]}"
}

# 「詠」 (to read aloud) where it can be made out; at 16 px its strokes merge, so the smallest
# image shows 「か」, the first sound of the cards' reading call, instead.
draw_card 16 か
draw_card 32 詠
draw_card 48 詠
draw_card 256 詠

convert "$tmp/icon_16.png" "$tmp/icon_32.png" "$tmp/icon_48.png" "$tmp/icon_256.png" "$out/hinarekota.ico"
convert "$tmp/icon_16.png" "$tmp/icon_32.png" "$out/hinarekota_small.ico"
echo "make-icons: wrote $out/hinarekota.ico and $out/hinarekota_small.ico"
