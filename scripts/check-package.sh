#!/usr/bin/env bash
# Checks a release zip made by scripts/package.sh against this checkout, as a player will get it:
#   - it holds exactly one folder hinarekota-<version>/ (the version of src/base/version.h) with
#     exactly hinarekota.exe, config.txt, guide.html, guide.txt, LICENSE.txt, LICENSES.txt,
#     pictures/NAME.png for every name of scripts/guide-pictures.txt and @demo/demo_CCC_H.ogg for
#     the 202 verse halves, nothing else;
#   - the clips are OGG files and the pictures PNG files;
#   - hinarekota.exe is a 64-bit Windows GUI program that imports only DLLs every Windows has
#     (no C++ runtime, no threads library, nothing that would have to be shipped beside it), and
#     carries the manifest and the version resource Windows and Explorer read
#     (scripts/check-exe-resources.py: PerMonitorV2 with dpiAware, Common Controls 6, Windows 10
#     and 11, asInvoker; the version of src/base/version.h, ひなれこた, LICENSE's copyright line);
#   - config.txt is byte for byte docs/config.txt made Shift-JIS with CR LF (scripts/sjis-crlf.sh),
#     the bytes the sample-config unit test loads, and has no line end but CR LF;
#   - guide.txt is UTF-8 with a BOM and CR LF only, and guide.txt and guide.html are what
#     scripts/make-guide.sh makes of docs/guide.txt;
#   - guide.html declares UTF-8, is UTF-8, shows exactly the pictures of the folder, and each of
#     its links within the page leads to a heading;
#   - every numbered step of docs/guide.txt ("1. ..." lines) is an item of a numbered list in
#     guide.html and begins a line of guide.txt, in its number's place: not run into the text
#     before it;
#   - LICENSE.txt is the repository's LICENSE with CR LF; LICENSES.txt is what
#     scripts/make-licenses.py makes from this machine's packages, and names each library linked
#     into the program in a section of its own that holds that library's notice.
# Prints every failure and exits 1 when there is one.
# Usage: check-package.sh ZIP
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# != 1)); then
  echo "usage: check-package.sh ZIP" >&2
  exit 2
fi
zip=$(realpath "$1")
python=python3
[[ -x /usr/bin/python3 ]] && python=/usr/bin/python3
cd "$root"

failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

version=$(bash scripts/program-version.sh)
name=hinarekota-$version
[[ $(basename "$zip") == "$name.zip" ]] || fail "the zip is named $(basename "$zip"), expected $name.zip"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! "$python" -m zipfile -t "$zip" > /dev/null || ! "$python" -m zipfile -e "$zip" "$tmp/unpacked"; then
  echo "check-package: $zip is not a readable zip file" >&2
  exit 1
fi
top=$tmp/unpacked/$name

# The file list, exactly.
{
  echo "$name/hinarekota.exe"
  echo "$name/config.txt"
  echo "$name/guide.html"
  echo "$name/guide.txt"
  echo "$name/LICENSE.txt"
  echo "$name/LICENSES.txt"
  grep -v '^#' scripts/guide-pictures.txt | sed "s|.*|$name/pictures/&.png|"
  for card in $(seq 0 100); do
    for half in 1 2; do printf '%s/@demo/demo_%03d_%d.ogg\n' "$name" "$card" "$half"; done
  done
} | LC_ALL=C sort > "$tmp/expected"
(cd "$tmp/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) > "$tmp/found"
if ! cmp -s "$tmp/expected" "$tmp/found"; then
  missing=$(LC_ALL=C comm -23 "$tmp/expected" "$tmp/found")
  extra=$(LC_ALL=C comm -13 "$tmp/expected" "$tmp/found")
  [[ -z $missing ]] || fail "files missing from the zip:"$'\n'"$missing"
  [[ -z $extra ]] || fail "files in the zip that do not belong there:"$'\n'"$extra"
fi
[[ $(find "$tmp/unpacked" -mindepth 1 -maxdepth 1 | wc -l) == 1 ]] || fail "the zip holds more than the one folder $name"

# What the files are.
for clip in "$top"/@demo/*.ogg; do
  [[ -e $clip ]] || break
  [[ $(head -c4 "$clip") == OggS ]] || fail "@demo/$(basename "$clip") is not an OGG file"
done
for picture in "$top"/pictures/*.png; do
  [[ -e $picture ]] || break
  [[ $(head -c8 "$picture" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "pictures/$(basename "$picture") is not a PNG file"
done

# The program: a Windows GUI program that needs no DLL beyond the system's own.
exe=$top/hinarekota.exe
if [[ -f $exe ]]; then
  if ! headers=$(x86_64-w64-mingw32-objdump -p "$exe" 2> "$tmp/objdump.err"); then
    fail "hinarekota.exe is not a Windows program: $(cat "$tmp/objdump.err")"
  else
    grep -q '^Magic[[:space:]]*020b' <<< "$headers" || fail "hinarekota.exe is not a 64-bit program"
    grep -q '^Subsystem.*(Windows GUI)' <<< "$headers" || fail "hinarekota.exe is not a Windows GUI program"
    system_dlls=" KERNEL32 USER32 GDI32 WINMM SHELL32 OLE32 OLEAUT32 MSVCRT COMCTL32 COMDLG32 ADVAPI32 SHLWAPI VERSION IMM32 UXTHEME WS2_32 "
    dlls=$(sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' <<< "$headers")
    [[ -n $dlls ]] || fail "hinarekota.exe imports no DLL at all: objdump found no import table"
    for dll in $dlls; do
      base=$(tr '[:lower:]' '[:upper:]' <<< "${dll%.[dD][lL][lL]}")
      [[ $system_dlls == *" $base "* ]] ||
        fail "hinarekota.exe imports $dll, which is not part of Windows: a player would not have it"
    done
  fi
  # What Windows reads before the start and Explorer shows in its Properties.
  copyright=$(grep -m1 '^Copyright ' LICENSE || true)
  if ! resource_faults=$("$python" scripts/check-exe-resources.py "$exe" "$version" "$copyright"); then
    while IFS= read -r fault; do fail "hinarekota.exe: $fault"; done <<< "${resource_faults:-its resources cannot be checked}"
  fi
fi

# config.txt: the sample, converted as the unit test's fixture is.
if [[ -f $top/config.txt ]]; then
  bash scripts/sjis-crlf.sh docs/config.txt "$tmp/config.txt"
  cmp -s "$tmp/config.txt" "$top/config.txt" ||
    fail "config.txt differs from docs/config.txt made Shift-JIS with CR LF (scripts/sjis-crlf.sh)"
fi

# Line ends: every line of the text files ends in CR LF, and no CR stands alone.
crlf_only() {
  "$python" -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(0 if d.endswith(b"\r\n") and d.count(b"\n") == d.count(b"\r\n") == d.count(b"\r") else 1)' "$1"
}
for text in config.txt guide.txt LICENSE.txt LICENSES.txt; do
  [[ -f $top/$text ]] || continue
  crlf_only "$top/$text" || fail "$text has line ends other than CR LF"
done

# The guide: UTF-8 text with a BOM (Notepad reads it so on a Windows of any language), UTF-8 page,
# both as made from docs/guide.txt.
if [[ -f $top/guide.txt ]]; then
  [[ $(head -c3 "$top/guide.txt" | od -An -tx1 | tr -d ' \n') == efbbbf ]] ||
    fail "guide.txt does not begin with the UTF-8 BOM: Notepad would read it in the code page of the player's Windows"
  iconv -f UTF-8 -t UTF-8 "$top/guide.txt" > /dev/null 2>&1 || fail "guide.txt is not valid UTF-8"
fi
if [[ -f $top/guide.html ]]; then
  iconv -f UTF-8 -t UTF-8 "$top/guide.html" > /dev/null 2>&1 || fail "guide.html is not valid UTF-8"
  grep -qi '<meta charset="utf-8">' "$top/guide.html" || fail "guide.html does not declare <meta charset=\"utf-8\">"
  # Every file the page refers to, and that these are exactly the pictures of the folder.
  grep -o '\(src\|href\)="[^"#][^"]*"' "$top/guide.html" | sed 's/^[a-z]*="\(.*\)"$/\1/' | LC_ALL=C sort -u > "$tmp/referenced"
  while read -r ref; do
    [[ $ref == pictures/*.png ]] || { fail "guide.html refers to $ref, which is not a picture of the folder"; continue; }
    [[ -f $top/$ref ]] || fail "guide.html shows $ref, which is not in the zip"
  done < "$tmp/referenced"
  (cd "$top" && ls pictures/*.png 2> /dev/null | LC_ALL=C sort) > "$tmp/pictures"
  unshown=$(LC_ALL=C comm -13 "$tmp/referenced" "$tmp/pictures")
  [[ -z $unshown ]] || fail "pictures in the zip that guide.html does not show:"$'\n'"$unshown"
  # Every link within the page leads to a heading of it.
  { grep -o 'href="#[^"]*"' "$top/guide.html" || true; } | sed 's/^href="#\(.*\)"$/\1/' | LC_ALL=C sort -u > "$tmp/links"
  { grep -o ' id="[^"]*"' "$top/guide.html" || true; } | sed 's/^ id="\(.*\)"$/\1/' | LC_ALL=C sort -u > "$tmp/ids"
  dangling=$(LC_ALL=C comm -23 "$tmp/links" "$tmp/ids")
  [[ -z $dangling ]] || fail "guide.html links to places it does not have:"$'\n'"$dangling"
fi
# The numbered steps, found in the source on their own, so that a converter that runs them into a
# paragraph is caught even when the zip holds what that same converter makes.
if [[ -f $top/guide.html && -f $top/guide.txt ]]; then
  steps_wrong=$("$python" - docs/guide.txt "$top/guide.txt" "$top/guide.html" <<'PY'
import html.parser, re, sys

STEP = re.compile(r"^(\d+)\. (.*)$")
REFERENCE = re.compile(r"\[\[([^\[\]]+)\]\]")


class ListItems(html.parser.HTMLParser):
    """The items of the page's lists outside its table of contents: (list tag, place, text)."""

    def __init__(self):
        super().__init__()
        self.items, self.lists, self.item, self.in_nav = [], [], None, 0

    def handle_starttag(self, tag, attrs):
        if tag == "nav":
            self.in_nav += 1
        elif tag in ("ol", "ul"):
            self.lists.append([tag, 0])
        elif tag == "li" and self.lists and not self.in_nav:
            self.lists[-1][1] += 1
            self.item = [self.lists[-1][0], self.lists[-1][1], ""]

    def handle_endtag(self, tag):
        if tag == "nav":
            self.in_nav -= 1
        elif tag in ("ol", "ul") and self.lists:
            self.lists.pop()
        elif tag == "li" and self.item:
            self.items.append(tuple(self.item))
            self.item = None

    def handle_data(self, data):
        if self.item:
            self.item[2] += data


source = open(sys.argv[1], encoding="utf-8").read().split("\n")
# A text that is not UTF-8 or has other line ends is named by the checks above; its lines are
# still read, so that a step is not also said to be run into the line before it.
try:
    text_lines = open(sys.argv[2], "rb").read().decode("utf-8-sig").splitlines()
except UnicodeDecodeError:
    text_lines = None
page = ListItems()
page.feed(open(sys.argv[3], encoding="utf-8", errors="replace").read())
for no, line in enumerate(source, start=1):
    step = STEP.match(line)
    if not step:
        continue
    number = int(step.group(1))
    # The step's first words as both forms show them: a reference as its heading in 「」, nothing
    # from a {version} on.
    start = REFERENCE.sub(lambda m: f"「{m.group(1)}」", step.group(2)).split("{")[0][:12]
    if text_lines is not None and not any(l.startswith(f"{number}. {start}") for l in text_lines):
        print(f"docs/guide.txt line {no}: step {number} 「{start}…」 does not begin a line of guide.txt (it runs into the text before it)")
    if not any(kind == "ol" and place == number and item.startswith(start) for kind, place, item in page.items):
        print(f"docs/guide.txt line {no}: step {number} 「{start}…」 is not item {number} of a numbered list in guide.html")
PY
) || steps_wrong="the numbered steps cannot be read"
  [[ -z $steps_wrong ]] || fail "the guide's numbered steps:"$'\n'"$steps_wrong"
fi
if [[ -f $top/guide.html && -f $top/guide.txt && -d $top/pictures ]]; then
  mkdir -p "$tmp/guide"
  cp -r "$top/pictures" "$tmp/guide/pictures"
  if bash scripts/make-guide.sh docs/guide.txt "$tmp/guide"; then
    cmp -s "$tmp/guide/guide.html" "$top/guide.html" || fail "guide.html is not what make-guide.sh makes of docs/guide.txt"
    cmp -s "$tmp/guide/guide.txt" "$top/guide.txt" || fail "guide.txt is not what make-guide.sh makes of docs/guide.txt"
  else
    fail "make-guide.sh cannot make the guide from docs/guide.txt and the zip's pictures"
  fi
fi

# The licences: the program's own, and the notice of every library linked into it, each in the
# section that names the library (the notices' lines are compared with their spaces folded, as
# the copyright files wrap them).
if [[ -f $top/LICENSE.txt ]]; then
  bash scripts/sjis-crlf.sh LICENSE "$tmp/LICENSE.txt"
  cmp -s "$tmp/LICENSE.txt" "$top/LICENSE.txt" || fail "LICENSE.txt is not the repository's LICENSE with CR LF"
fi
if [[ -f $top/LICENSES.txt ]]; then
  if "$python" scripts/make-licenses.py "$tmp/LICENSES.txt"; then
    cmp -s "$tmp/LICENSES.txt" "$top/LICENSES.txt" ||
      fail "LICENSES.txt is not what make-licenses.py makes from this machine's packages"
  else
    fail "make-licenses.py cannot make LICENSES.txt on this machine"
  fi
  notices_missing=$("$python" - "$top/LICENSES.txt" <<'PY'
import re, sys
# A library as its section's heading names it, and words its notice must hold.
NOTICES = [
    ("libogg", ["Xiph.Org Foundation", "Redistributions in binary form must reproduce the above copyright notice"]),
    ("libvorbis", ["Xiph.org Foundation", "Redistributions in binary form must reproduce the above copyright notice"]),
    ("libebur128", ["Permission is hereby granted, free of charge",
                    "The above copyright notice and this permission notice shall be included"]),
    ("mingw-w64 runtime", ["the mingw-w64 project", "Redistributions in binary form must reproduce the accompanying copyright notice"]),
    ("winpthreads", ["mingw-w64-libraries/winpthreads/*", "Permission is hereby granted, free of charge"]),
    ("libstdc++", ["GCC RUNTIME LIBRARY EXCEPTION", "Grant of Additional Permission"]),
    ("libgcc", ["GCC RUNTIME LIBRARY EXCEPTION"]),
]
text = open(sys.argv[1], encoding="utf-8-sig").read().replace("\r\n", "\n")
parts = re.split(r"^={78}$", text, flags=re.M)
# parts: the introduction, then a heading and a notice in turn.
sections = [(parts[i].strip(), " ".join(parts[i + 1].split())) for i in range(1, len(parts) - 1, 2)]
for library, words in NOTICES:
    found = [body for heading, body in sections if library in heading]
    if not found:
        print(f"no section names {library}")
        continue
    for w in words:
        if not any(w in body for body in found):
            print(f"the section of {library} lacks its notice: \"{w}\"")
PY
) || notices_missing="the notices cannot be read"
  [[ -z $notices_missing ]] || fail "LICENSES.txt:"$'\n'"$notices_missing"
fi

if ((failures)); then
  echo "check-package: $zip: $failures failure(s)" >&2
  exit 1
fi
echo "check-package: $zip holds $name as it should ($(wc -l < "$tmp/expected") files)"
