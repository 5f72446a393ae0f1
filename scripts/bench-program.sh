#!/usr/bin/env bash
# Times the real program under Wine: from a press of the read button (a click sent with
# xdotool) to the first sample the program's sound reaches the sound system with (the first
# bytes in the file of the captured ALSA device): a press 200 ms after a shuffle (target: within
# 1 ms of the hit), a hit (a press after a completed step), and for scale a true miss (a press
# at once after a shuffle, which waits while the new game's first step is prepared). The voice is one of 201 clips of about
# 4 s at 44.1 kHz mono, as real recordings are, made once into build/bench-data/program-voice
# with sox and oggenc. BUTTON_TO_READ is 0, so the start delay does not count.
#
# Each run also clicks twice on a reference program built with the same toolchain
# (bench/press_reference.c: a click opens the device and writes a ready buffer, nothing else),
# the two programs taking turns, each freshly started; the program's press is judged by its
# run-by-run difference from the reference's. RUNS runs (default 20).
#
#   bash scripts/bench-program.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-20}
mkdir -p build

# ---- The programs ----------------------------------------------------------------------------
source scripts/program-builds.sh
build_programs build/bench-program-build.log hinarekota_program_bench -- hinarekota press_reference

# ---- The voice -------------------------------------------------------------------------------
# Three different clips (a voiced sound with its harmonics, 0.3 s of silence at each end, 4 s in
# all), copied to the 201 names of a complete voice: every lower verse is the same clip, so that
# the press after a step begins with the very silence the first press's lower verse began with
# (the measurement takes it off); the upper verses take turns between the other two. The last
# file written marks the voice whole.
voice=$root/build/bench-data/program-voice-3
if [[ ! -f "$voice/@test/bn_100_2.ogg" ]]; then
  echo "== making the voice in $voice (sox, oggenc)"
  rm -rf "$voice"
  mkdir -p "$voice/@test"
  for v in 1 2 3; do
    f=$((110 + 20 * v))
    sox -q -n -r 44100 -c 1 -b 16 "$voice/v$v.wav" synth 3.4 sine $f sine $((2 * f)) sine $((3 * f)) \
      tremolo 4 40 vol 0.4 fade 0.05 3.4 0.2 pad 0.3 0.3
    oggenc -Q -q 3 -o "$voice/v$v.ogg" "$voice/v$v.wav"
    rm "$voice/v$v.wav"
  done
  for card in $(seq 0 100); do
    for half in 1 2; do
      [[ $card == 0 && $half == 1 ]] && continue
      clip=2; [[ $half == 1 ]] && clip=$((1 + 2 * (card % 2)))
      cp "$voice/v$clip.ogg" "$voice/@test/$(printf 'bn_%03d_%d.ogg' "$card" "$half")"
    done
  done
fi

# ---- The measurement -------------------------------------------------------------------------
work=$root/build/bench-program
source scripts/wine-desktop.sh
rm -rf "$work"
# The sound goes to ALSA's null device: with the JACK server of the tests, the first opening
# of the device in a process also starts a JACK client, which would count as half a second.
start_wine_desktop "$work" none
echo "== press to first sound in the program and in the reference under Wine ($runs runs of each, in turn)"
HINAREKOTA_EXE=$root/build/windows/hinarekota.exe HINAREKOTA_REFERENCE_EXE=$root/build/windows/press_reference.exe HINAREKOTA_TEST_VOICE=$voice HINAREKOTA_E2E_WORK=$work \
  build/native/e2e/hinarekota_program_bench "$runs"
echo "-- includes the xdotool process that sends the click and the X server delivering it to Wine"
