#!/usr/bin/env bash
# Makes the release a player downloads: build/dist/hinarekota-<version>.zip, holding one folder
# hinarekota-<version>/ with
#   hinarekota.exe   the Windows program (stripped)
#   @demo/           the synthesised demo voice, 202 clips
#   config.txt       the commented sample of docs/config.txt, in Shift-JIS with CR LF
#   guide.html       the user guide as a page, and guide.txt as a UTF-8 text for Notepad
#   pictures/        the guide's pictures, taken from this very program under Wine
#   LICENSE.txt      the program's own licence (MIT), with CR LF (.txt, so that Windows opens it)
#   LICENSES.txt     the notices of the libraries linked into the program
#                    (scripts/make-licenses.py, from Debian's copyright files of those packages)
# On a fresh Debian 12 machine it installs what is missing and builds everything it needs; later
# runs reuse the builds (build/native for the end-to-end test program, build/windows for the
# program) and the demo voice (made once into build/demo-voice). The version is the one of
# src/base/version.h. Other build folders can be named with HINAREKOTA_NATIVE_BUILD and
# HINAREKOTA_WINDOWS_BUILD, another place for the zip with HINAREKOTA_DIST, and the folder
# where the pictures are taken with HINAREKOTA_PICTURES_WORK (emptied first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
native=$(realpath -m "${HINAREKOTA_NATIVE_BUILD:-build/native}")
windows=$(realpath -m "${HINAREKOTA_WINDOWS_BUILD:-build/windows}")
dist=$(realpath -m "${HINAREKOTA_DIST:-build/dist}")
pictures_work=$(realpath -m "${HINAREKOTA_PICTURES_WORK:-build/e2e-pictures}")
demo_cache=$root/build/demo-voice
python=python3
[[ -x /usr/bin/python3 ]] && python=/usr/bin/python3

version=$(bash scripts/program-version.sh)
name=hinarekota-$version
started=$SECONDS
step() { echo "== package: $* ($((SECONDS - started)) s)"; }

step "packages and the Windows libraries"
bash scripts/install-packages.sh
bash scripts/build-mingw-deps.sh

step "the program and the end-to-end test program"
mkdir -p build
if [[ ! -f $windows/CMakeCache.txt ]]; then
  cmake --preset windows -B "$windows" > build/configure-windows.log 2>&1 || { cat build/configure-windows.log; exit 1; }
fi
if [[ ! -f $native/CMakeCache.txt ]]; then
  cmake --preset native -B "$native" > build/configure-native.log 2>&1 || { cat build/configure-native.log; exit 1; }
fi
cmake --build "$windows" -j"$jobs" --target hinarekota
cmake --build "$native" -j"$jobs" --target hinarekota_e2e fixtures

step "the demo voice"
bash scripts/make-demo-voice.sh "$demo_cache"

stage=$dist/stage
folder=$stage/$name
rm -rf "$stage"
mkdir -p "$folder/pictures"

step "the guide's pictures, under Wine"
HINAREKOTA_GUIDE_PICTURES=$folder/pictures HINAREKOTA_DEMO_VOICE=$demo_cache \
  HINAREKOTA_EXE=$windows/hinarekota.exe HINAREKOTA_E2E_TESTS=$native/e2e/hinarekota_e2e \
  HINAREKOTA_TEST_VOICE=$native/fixtures/voice HINAREKOTA_E2E_WORK=$pictures_work \
  bash scripts/e2e-test.sh --gtest_filter='GuidePictures*'
expected=$(grep -v '^#' scripts/guide-pictures.txt | sort)
taken=$(cd "$folder/pictures" && ls | sed 's/\.png$//' | sort)
if [[ $taken != "$expected" ]]; then
  echo "package: the pictures taken are not those the guide shows:" >&2
  diff <(echo "$expected") <(echo "$taken") >&2 || true
  exit 1
fi

# The stripped program and every entry of the zip carry the time of the last commit, so that the
# same sources give the same zip.
epoch=$(git log -1 --format=%ct 2>/dev/null || echo 315532800)

step "the folder $name"
SOURCE_DATE_EPOCH=$epoch x86_64-w64-mingw32-strip -o "$folder/hinarekota.exe" "$windows/hinarekota.exe"
cp -r "$demo_cache/@demo" "$folder/@demo"
bash scripts/sjis-crlf.sh docs/config.txt "$folder/config.txt"
bash scripts/make-guide.sh docs/guide.txt "$folder"
bash scripts/sjis-crlf.sh LICENSE "$folder/LICENSE.txt"
"$python" scripts/make-licenses.py "$folder/LICENSES.txt"

step "the zip"
zip=$dist/$name.zip
"$python" scripts/make-zip.py "$folder" "$zip" "$epoch"
rm -rf "$stage"
step "done"
echo "The release: $zip ($(du -h "$zip" | cut -f1))"
