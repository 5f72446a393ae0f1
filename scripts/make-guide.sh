#!/usr/bin/env bash
# Makes the user guide a player opens from the program's folder, from its one source (UTF-8, LF,
# the light markup described in make-guide.py), naming the program's version of
# src/base/version.h (scripts/program-version.sh) where the source says {version}:
#   OUTDIR/guide.html  a page of its own (UTF-8, its stylesheet inside, a table of contents),
#                      showing the pictures OUTDIR/pictures/NAME.png
#   OUTDIR/guide.txt   the same text for Notepad: Shift-JIS with CR LF, headings marked, lines
#                      wrapped, a picture as a line "[図: caption]"
# Fails, leaving neither file changed, when the guide shows a picture that OUTDIR/pictures does
# not hold, or holds a character that has no Shift-JIS form.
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

if ! iconv -f UTF-8 -t CP932 "$src" > /dev/null 2>&1; then
  echo "make-guide: $src holds characters with no Shift-JIS form; the text guide cannot show them:" >&2
  "$python" "$here/make-guide.py" --report-without-sjis "$src" || true
  exit 1
fi
[[ -d $out/pictures ]] || { echo "make-guide: no folder $out/pictures" >&2; exit 1; }

version=$(bash "$here/program-version.sh")
"$python" "$here/make-guide.py" "$src" "$version" "$out/pictures" "$out/guide.html.part" "$out/guide.utf8.part"
bash "$here/sjis-crlf.sh" "$out/guide.utf8.part" "$out/guide.txt.part"
rm -f "$out/guide.utf8.part"
mv "$out/guide.html.part" "$out/guide.html"
mv "$out/guide.txt.part" "$out/guide.txt"
