#!/usr/bin/env bash
# Times the audio check of a whole voice (201 files decoded, read and compared) twice: in the
# real program under Wine, from the key that presses チェック開始 in the check window to the end
# of the check with its last texts shown (e2e/audio_check_bench.cpp), and natively,
# run_audio_check of the core without a window (bench/audio_check_bench.cpp); prints both and
# the ratio Wine window / native core. Two voices: the test voice (201 clips of about 1 s at
# 22.05 kHz) and one of 201 clips of 4 s at 44.1 kHz mono, as real recordings are, made once with
# sox and oggenc into build/bench-data/check-voice. Best and median of RUNS runs (default 5).
#
#   bash scripts/bench-audio-check.sh [RUNS]
#
# NATIVE_BUILD and WINDOWS_BUILD name other build trees than build/native and build/windows
# (configured with the native and windows presets).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-5}
native=${NATIVE_BUILD:-build/native}
windows=${WINDOWS_BUILD:-build/windows}
mkdir -p build

# ---- The programs ----------------------------------------------------------------------------
# The MinGW libraries first: the windows preset's configure looks for them.
bash scripts/build-mingw-deps.sh
for pair in "native:$native" "windows:$windows"; do
  preset=${pair%%:*} dir=${pair#*:}
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    cmake --preset "$preset" -B "$dir" > "build/configure-$preset.log" 2>&1 || { cat "build/configure-$preset.log"; exit 1; }
  fi
done
log=build/bench-audio-check-build.log
cmake --build "$native" -j2 --target hinarekota_audio_check_bench hinarekota_audio_check_program_bench fixtures \
  > "$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build "$windows" -j2 --target hinarekota >> "$log" 2>&1 || { cat "$log"; exit 1; }
native=$(cd "$native" && pwd)
windows=$(cd "$windows" && pwd)
test_voice=$native/fixtures/voice
[[ -f $test_voice/@test/tv_100_2.ogg ]] || { echo "no test voice in $test_voice" >&2; exit 1; }

# ---- The voice of 4 s clips ------------------------------------------------------------------
# Four different clips (a voiced sound with its harmonics, 0.3 s of silence at each end, 4 s in
# all), copied to the 201 names of a complete voice; the last file written marks it whole.
long_voice=$root/build/bench-data/check-voice
if [[ ! -f "$long_voice/@test/bn_100_2.ogg" ]]; then
  echo "== making the voice of 4 s clips in $long_voice (sox, oggenc)"
  rm -rf "$long_voice"
  mkdir -p "$long_voice/@test"
  for v in 0 1 2 3; do
    f=$((110 + 20 * v))
    sox -q -n -r 44100 -c 1 -b 16 "$long_voice/v$v.wav" synth 3.4 sine $f sine $((2 * f)) sine $((3 * f)) \
      tremolo 4 40 vol 0.4 fade 0.05 3.4 0.2 pad 0.3 0.3
    oggenc -Q -q 3 -o "$long_voice/v$v.ogg" "$long_voice/v$v.wav"
    rm "$long_voice/v$v.wav"
  done
  for card in $(seq 0 100); do
    for half in 1 2; do
      [[ $card == 0 && $half == 1 ]] && continue
      cp "$long_voice/v$(((2 * card + half) % 4)).ogg" "$long_voice/@test/$(printf 'bn_%03d_%d.ogg' "$card" "$half")"
    done
  done
  rm "$long_voice"/v?.ogg
fi

# ---- Native: the core's check ----------------------------------------------------------------
echo "== native: run_audio_check (Google Benchmark, best of 5)"
results=$root/build/bench-data/audio-check-results.csv
mkdir -p "$(dirname "$results")"
"$native/bench/hinarekota_audio_check_bench" --benchmark_format=csv "test_voice=$test_voice" "4s_voice=$long_voice" \
  > "$results" 2> build/bench-data/audio-check-bench.log || { cat build/bench-data/audio-check-bench.log; exit 1; }
# Best time in ms of a benchmark.
native_ms() { awk -F, -v n="audio_check/$1" '{ name = $1; gsub(/"|\/iterations.*/, "", name) } name == n && /_min"/ { print $3 }' "$results"; }
native_test=$(native_ms test_voice)
native_long=$(native_ms 4s_voice)
printf "  %-40s %9.1f ms\n" "test voice (201 clips of ~1 s, 22.05 kHz)" "$native_test" "4 s voice (201 clips of 4 s, 44.1 kHz)" "$native_long"

# ---- Under Wine: the check window ------------------------------------------------------------
work=$root/build/bench-audio-check
source scripts/wine-desktop.sh
rm -rf "$work"
start_wine_desktop "$work" none
# The best time of a run of the window bench.
wine_best() { awk '/^check of 201 files/ { for (i = 1; i <= NF; i++) if ($i == "best") print $(i + 1) }' "$1"; }
for voice in test long; do
  if [[ $voice == test ]]; then dir=$test_voice; else dir=$long_voice; fi
  echo "== under Wine: the check window, $voice voice ($runs runs, each in a freshly started program)"
  HINAREKOTA_EXE=$windows/hinarekota.exe HINAREKOTA_TEST_VOICE=$dir HINAREKOTA_E2E_WORK=$work/$voice \
    "$native/e2e/hinarekota_audio_check_program_bench" "$runs" | tee "$work/$voice.txt"
done

# ---- The ratios --------------------------------------------------------------------------------
echo
echo "== Wine window / native core (best of each; ms)"
printf "%-44s %10s %10s %8s\n" "voice" "window" "core" "ratio"
for voice in test long; do
  if [[ $voice == test ]]; then n=$native_test label="test voice, 201 clips of ~1 s at 22.05 kHz"
  else n=$native_long label="201 clips of 4 s at 44.1 kHz"; fi
  w=$(wine_best "$work/$voice.txt")
  awk -v l="$label" -v w="$w" -v n="$n" 'BEGIN { printf "%-44s %10.1f %10.1f %8.2f\n", l, w, n, w / n }'
done
echo "-- target: the window's check of the voice of 4 s clips in at most 2000 ms"
echo "-- window: the key that presses チェック開始 to the end of the check with its last texts shown, in the"
echo "   Windows program under Wine (its decoder built by mingw-w64, its files through Wine, its texts shown);"
echo "   core: run_audio_check in a native process, the texts built but not shown"
