#!/usr/bin/env bash
# Builds the Windows program on a Debian 12 machine (installing what is missing) and runs it
# under Wine on the user's display, with the user's own sound output.
# The program lives in build/program: hinarekota.exe, its voice folders and the files it keeps
# there (config.txt, yomilist.txt, yominum.txt, the voices' adjustment files). A later run only
# replaces hinarekota.exe when the build changed it, and never deletes or rewrites anything else.
# When the folder has no voice yet, the synthesised demo voice @demo is made in it; when it has no
# config.txt, the sample docs/config.txt is laid there as the release ships it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [[ -z ${DISPLAY:-} ]]; then
  echo "run.sh: DISPLAY is not set. The program opens a window: run this from a desktop" >&2
  echo "session, or set DISPLAY to the X display to show it on (for example DISPLAY=:0)." >&2
  exit 1
fi

bash scripts/install-packages.sh
bash scripts/build-mingw-deps.sh

mkdir -p build
if [[ ! -f build/windows/CMakeCache.txt ]]; then
  cmake --preset windows > build/configure-windows.log 2>&1 || { cat build/configure-windows.log; exit 1; }
fi
cmake --build --preset windows -j2 --target hinarekota

program=build/program
mkdir -p "$program"
if ! cmp -s build/windows/hinarekota.exe "$program/hinarekota.exe"; then
  cp build/windows/hinarekota.exe "$program/hinarekota.exe.new"
  mv "$program/hinarekota.exe.new" "$program/hinarekota.exe"
fi

# The sample config.txt (its card sets and every setting, commented) for a first start, in the
# program's own form; a config.txt already there is the user's and is never touched.
if [[ ! -e $program/config.txt ]]; then
  bash scripts/sjis-crlf.sh docs/config.txt "$program/config.txt"
fi

# A voice of the user's own is left as the only one; the demo voice is made when there is no
# voice at all, and finished when an earlier run was stopped half-way through making it.
shopt -s nullglob
voices=("$program"/@*/)
shopt -u nullglob
if ((${#voices[@]} == 0)) || [[ -d $program/@demo ]]; then
  bash scripts/make-demo-voice.sh "$program"
fi

prefix=$root/build/wineprefix-program
bash scripts/make-wine-prefix.sh "$prefix"

cd "$program"
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
exec wine hinarekota.exe
