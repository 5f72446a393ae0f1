#!/usr/bin/env bash
# A soak test of whole games: the real program under Wine left running as players leave it through
# an afternoon. GAMES games of the hundred cards with auto-read (default 3), each followed by a WAV
# export of one game and a shuffle, with the menu's windows opened and closed, a move to a card and
# a change of voice in pauses of the games. Every step's sound is checked (the pair read and the
# pause to the frame), and after every game the program's memory and open files and the user's
# files. Prints a line per game and "N passed, M failed"; exits non-zero on any failure.
# Not part of the tests of scripts/test.sh: a game of a hundred steps takes minutes.
#
#   bash scripts/soak.sh [GAMES]
#
# The voice: clips of 0.3 s (0.05 s of silence, a 0.2 s tone, 0.05 s of silence) at 22.05 kHz,
# clip i = 2 x card + half - 1 sounding at 400 + 10 i Hz as in the test voice (make-test-voice.sh),
# made once into build/soak-data/voice with sox and oggenc. The run's folders stay in build/soak
# for a look afterwards (the program folder, the captured steps, the exported games).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
games=${1:-3}
mkdir -p build

# ---- The programs ----------------------------------------------------------------------------
source scripts/program-builds.sh
build_programs build/soak-build.log hinarekota_soak -- hinarekota

# ---- The voice -------------------------------------------------------------------------------
# Made in a folder of its own and moved into place whole.
voice=$root/build/soak-data/voice
if [[ ! -d "$voice" ]]; then
  echo "== making the soak voice in $voice (sox, oggenc)"
  rm -rf "$voice.new"
  mkdir -p "$voice.new/@test"
  clip() {  # card half
    local index=$((2 * $1 + $2 - 1))
    sox -q -D -n -r 22050 -c 1 -b 16 -e signed -t raw - synth 0.2 sine $((400 + 10 * index)) vol 0.5 \
        fade 0.01 0.2 0.01 pad 0.05 0.05 |
      oggenc -Q -q 2 --serial $((1000 + index)) --raw --raw-bits=16 --raw-chan=1 --raw-rate=22050 \
        --raw-endianness=0 -o "$voice.new/@test/$(printf 'sk_%03d_%d.ogg' "$1" "$2")" -
  }
  clip 0 2
  for card in $(seq 1 100); do
    clip "$card" 1 &
    clip "$card" 2 &
    wait
  done
  mv "$voice.new" "$voice"
fi

# ---- The soak --------------------------------------------------------------------------------
work=$root/build/soak
source scripts/wine-desktop.sh
rm -rf "$work"
start_wine_desktop "$work"
echo "== $games games under Wine in $work"
status=0
HINAREKOTA_EXE=$root/build/windows/hinarekota.exe HINAREKOTA_TEST_VOICE=$voice HINAREKOTA_E2E_WORK=$work \
  build/native/e2e/hinarekota_soak "$games" || status=$?
exit $status
