#!/usr/bin/env bash
# Makes the user guide a player opens from the program's folder, from its one source (UTF-8, LF,
# the light markup described in make-guide.py), naming the program's version of
# src/base/version.h (scripts/program-version.sh) where the source says {version}:
#   OUTDIR/guide.html  a page of its own (UTF-8, its stylesheet inside, a table of contents),
#                      showing the pictures OUTDIR/pictures/NAME.png
#   OUTDIR/guide.txt   the same text for Notepad: UTF-8 with a BOM and CR LF (read right on a
#                      Windows of any language), headings marked, a line per paragraph, list item
#                      or step for Notepad to wrap, a picture as a line "[図: caption]"
# Fails, leaving neither file changed, when the guide's markup is wrong or it shows a picture
# that OUTDIR/pictures does not hold.
# Usage: make-guide.sh SRC OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if (($# != 2)); then
  echo "usage: make-guide.sh SRC OUTDIR" >&2
  exit 2
fi
src=$1 out=$2
python=python3
[[ -x /usr/bin/python3 ]] && python=/usr/bin/python3

[[ -d $out/pictures ]] || { echo "make-guide: no folder $out/pictures" >&2; exit 1; }

version=$(bash "$here/program-version.sh")
if ! "$python" "$here/make-guide.py" "$src" "$version" "$out/pictures" "$out/guide.html.part" "$out/guide.txt.part"; then
  rm -f "$out/guide.html.part" "$out/guide.txt.part"
  exit 1
fi
mv "$out/guide.html.part" "$out/guide.html"
mv "$out/guide.txt.part" "$out/guide.txt"
