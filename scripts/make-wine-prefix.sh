#!/usr/bin/env bash
# Makes a Wine prefix ready for the program, once: booted, with Japanese fonts for the dialog
# font and message boxes, and windows drawn with their own title bar (there may be no window
# manager, as in Xvfb). Usage: make-wine-prefix.sh PREFIX
# Safe to run from several processes at once; a ready prefix is left as it is.
set -euo pipefail
prefix=$(realpath -m "$1")
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset XDG_RUNTIME_DIR PULSE_SERVER || true
[[ -f "$prefix/.ready-fonts" ]] && exit 0
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[[ -f "$prefix/.ready-fonts" ]] && exit 0

if [[ ! -f "$prefix/.ready" ]]; then
  DISPLAY= wineboot -u >/dev/null 2>&1 || true
  wineserver -w
  touch "$prefix/.ready"
fi

# Debian's Wine does not look in its own font folder: link its fonts into the prefix.
mkdir -p "$prefix/drive_c/windows/Fonts"
for f in /usr/share/wine/fonts/*.ttf; do
  [[ -e "$f" ]] && ln -sf "$f" "$prefix/drive_c/windows/Fonts/"
done

# The Japanese font names the program and the system ask for, answered by the IPA fonts.
reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
{
  printf '\xff\xfe'
  printf '%s\r\n' \
    'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"ＭＳ Ｐゴシック"="IPAPGothic"' \
    '"MS PGothic"="IPAPGothic"' \
    '"MS UI Gothic"="IPAPGothic"' \
    '"ＭＳ ゴシック"="IPAGothic"' \
    '"MS Gothic"="IPAGothic"' \
    '"MS Shell Dlg"="IPAPGothic"' \
    '"MS Shell Dlg 2"="IPAPGothic"' \
    '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
    '"Decorated"="N"' '' | iconv -f UTF-8 -t UTF-16LE
} > "$reg"
DISPLAY= wine regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
# Captions and message boxes are drawn in Wine's own Latin fonts: link the Japanese glyphs in.
for font in "Tahoma" "Tahoma Bold" "MS Sans Serif" "Microsoft Sans Serif"; do
  DISPLAY= wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v "$font" /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null 2>&1
done
wineserver -w
touch "$prefix/.ready-fonts"
