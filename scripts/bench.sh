#!/usr/bin/env bash
# Measures the audio engine against outside tools doing the same work, on the same recording,
# and prints each figure as a ratio ours / theirs (below 1: ours is faster).
#
#   bash scripts/bench.sh            everything
#   bash scripts/bench.sh engine     only the engine against the outside tools
#   bash scripts/bench.sh reading    only clip preparation and the WAV export
#   bash scripts/bench.sh studio     only the studio's encoding and import
#   bash scripts/bench.sh program    only the press in the real program under Wine
#                                    (scripts/bench-program.sh)
#
# 1. Configures the native preset when needed and builds the benchmark programs.
# 2. Makes build/bench-data/speech.wav once (reused when present): Japanese kana read by
#    espeak-ng, converted with sox to 16-bit mono 22050 Hz and repeated to at least ten minutes;
#    and speech.ogg from it with oggenc.
# 3. Runs bench/audio_bench.cpp (best of 5 per figure) and the sonic command line (best of
#    SONIC_RUNS whole runs, default 5), then prints the table.
# 4. Runs bench/reading_bench.cpp on a voice it generates (201 clips of 4 s, 44.1 kHz mono):
#    prepare_pair on a cache miss and a hit, the export of one game of 100 cards beside the bare
#    decoding of the same recordings, and the export's peak memory in a process of its own.
# 5. Runs bench/studio_bench.cpp: a take of 5 s encoded, and a voice of 202 takes of 4 s
#    imported from WAV files beside libvorbisenc alone encoding the same audio in memory.
# 6. Runs scripts/bench-program.sh: the time from a press of the read button to the first sound
#    in the Windows program under Wine, on a cache miss and a hit.
#
# Comparisons and their targets:
#   decode_ogg (OGG file to WAV file)      / libvorbisfile alone into memory     <= 1.2
#                                            (a growing block; also shown: one sized beforehand)
#   time_scale_pcm at 1/1.1 and 1/0.9      / sonic -s 1.1, sonic -s 0.9          <= 1.0
#   resample_pcm at 2^(-1/12), 2^(1/12)    / sonic -p 1.06, sonic -p 0.94        <= 1.0
#   prepare_pair, cache miss, no adjustments                             < 10 ms
#   prepare_pair, cache miss, pitch +1 and speed -1 on both clips          < 30 ms
#   prepare_pair, cache hit                                                 < 100 us
#   export_readings of 100 cards / libvorbisfile decoding the 201 clips    <= 1.1
#   音量をそろえる measuring the 201 clips / libvorbisfile decoding them     <= 1.3
#   peak resident memory of a process that runs one such export           < 64 MiB
#   a take of 5 s trimmed and encoded (採用)                               <= 50 ms
#   import of 202 WAV files of 4 s / libvorbisenc alone on the same audio   <= 1.5
# The sonic figures are whole command runs (process start, reading and writing the WAV files);
# ours are the in-memory operation, so the table also shows ours from WAV file to WAV file, and
# sonic's run at -s 1.0 (the same file access without any change of speed) for scale.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
data=$root/build/bench-data
runs=${SONIC_RUNS:-5}
mkdir -p "$data"
part=${1:-all}
case $part in
all | engine | reading | studio) ;;
program)
    exec bash scripts/bench-program.sh
    ;;
*)
    echo "usage: $0 [engine|reading|studio|program]" >&2
    exit 2
    ;;
esac

# ---- 1. The benchmark programs ---------------------------------------------------------------
# BENCH_BUILD_DIR names another, already configured build tree to use instead.
bench_build=${BENCH_BUILD_DIR:-build/native}
if [ -z "${BENCH_BUILD_DIR:-}" ] && [ ! -f build/native/CMakeCache.txt ]; then
    cmake --preset native > build/configure-native.log 2>&1 || { cat build/configure-native.log; exit 1; }
fi
cmake --build "$bench_build" --target hinarekota_bench hinarekota_reading_bench hinarekota_studio_bench -j"$(nproc)" > build/bench-build.log 2>&1 \
    || { cat build/bench-build.log; exit 1; }

# ---- 2. The recording ----------------------------------------------------------------------
make_recording() {
    if [ ! -s "$data/speech.wav" ]; then
        echo "== making $data/speech.wav (espeak-ng, sox)"
        tmp=$(mktemp -d)
        trap 'rm -rf "$tmp"' EXIT
        # Ten poems in kana, each read at three pitches and two speeds for some variety of voice.
        poems=(
            "あきのたの かりほのいほの とまをあらみ わがころもでは つゆにぬれつつ"
            "はるすぎて なつきにけらし しろたへの ころもほすてふ あまのかぐやま"
            "あしびきの やまどりのをの しだりをの ながながしよを ひとりかもねむ"
            "たごのうらに うちいでてみれば しろたへの ふじのたかねに ゆきはふりつつ"
            "おくやまに もみぢふみわけ なくしかの こゑきくときぞ あきはかなしき"
            "かささぎの わたせるはしに おくしもの しろきをみれば よぞふけにける"
            "あまのはら ふりさけみれば かすがなる みかさのやまに いでしつきかも"
            "わがいほは みやこのたつみ しかぞすむ よをうぢやまと ひとはいふなり"
            "はなのいろは うつりにけりな いたづらに わがみよにふる ながめせしまに"
            "これやこの ゆくもかへるも わかれては しるもしらぬも あふさかのせき"
        )
        parts=()
        i=0
        for text in "${poems[@]}"; do
            for pitch in 35 50 70; do
                for speed in 110 150; do
                    f=$tmp/part$i.wav
                    espeak-ng -v ja -p "$pitch" -s "$speed" -w "$f" "$text"
                    parts+=("$f")
                    i=$((i + 1))
                done
            done
        done
        sox "${parts[@]}" -r 22050 -c 1 -b 16 "$tmp/once.wav"
        seconds=$(soxi -D "$tmp/once.wav")
        repeats=$(awk -v s="$seconds" 'BEGIN { r = int(600 / s); if (r * s < 600) r++; print r - 1 }')
        sox "$tmp/once.wav" "$tmp/speech.wav" repeat "$repeats"
        mv "$tmp/speech.wav" "$data/speech.wav"
        rm -f "$data/speech.ogg"
    fi
    if [ ! -s "$data/speech.ogg" ]; then
        echo "== making $data/speech.ogg (oggenc)"
        oggenc -Q -q 3 -o "$data/speech.ogg.part" "$data/speech.wav"
        mv "$data/speech.ogg.part" "$data/speech.ogg"
    fi
    echo "== input: $(soxi -D "$data/speech.wav") s of 16-bit mono 22050 Hz speech"
}

# ---- 3. Measurements -------------------------------------------------------------------------
engine_measurements() {
    echo "== ours (Google Benchmark, best of 5)"
    results=$data/results.csv
    HINAREKOTA_BENCH_DATA=$data "$bench_build/bench/hinarekota_bench" --benchmark_format=csv > "$results" 2> "$data/bench.log" \
        || { cat "$data/bench.log"; exit 1; }
    grep '_min"' "$results" | awk -F, '{ gsub(/"|\/iterations.*/, "", $1); printf "  %-40s %10.1f %s\n", $1, $3, $5 }'

    # Milliseconds of the best of $runs runs of a command.
    best_ms() {
        local best="" t0 t1 ms
        for _ in $(seq "$runs"); do
            t0=$(date +%s%N)
            "$@" > /dev/null 2>&1
            t1=$(date +%s%N)
            ms=$(( (t1 - t0) / 1000 ))
            if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
        done
        awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
    }

    echo "== sonic (whole command runs, best of $runs)"
    out=$data/sonic-out.wav
    declare -A theirs
    for args in "-s 1.1" "-s 0.9" "-p 1.06" "-p 0.94" "-s 1.0"; do
        # shellcheck disable=SC2086
        theirs[$args]=$(best_ms sonic $args "$data/speech.wav" "$out")
        printf "  %-40s %10.1f ms\n" "sonic $args" "${theirs[$args]}"
    done
    rm -f "$out"

    # Our best time in ms for a benchmark name.
    ours() { awk -F, -v n="$1" '{ name = $1; gsub(/"|\/iterations.*/, "", name) } name == n && /_min"/ { print $3 }' "$results"; }

    row() { # label ours theirs target includes
        awk -v l="$1" -v a="$2" -v b="$3" -v t="$4" -v note="$5" 'BEGIN {
            r = a / b; verdict = (t == "" ? "" : (r <= t ? "ok" : "MISSED"));
            printf "%-46s %9.1f %9.1f %7.2f %7s %-6s %s\n", l, a, b, r, t, verdict, note }'
    }

    echo
    echo "== ratios (ms; ratio = ours / theirs)"
    printf "%-46s %9s %9s %7s %7s %-6s %s\n" "comparison" "ours" "theirs" "ratio" "target" "" "what each side includes"
    row "decode_ogg / libvorbisfile" "$(ours decode_ogg)" "$(ours vorbisfile_bare)" 1.2 \
        "ours: OGG file to WAV file; theirs: ov_read into a growing block"
    row "decode_ogg / libvorbisfile, block reserved" "$(ours decode_ogg)" "$(ours vorbisfile_bare_reserved)" "" \
        "theirs: ov_read into a block sized beforehand (no growth)"
    row "time_scale_pcm 1/1.1 / sonic -s 1.1" "$(ours time_scale_pcm/speed1.1)" "${theirs[-s 1.1]}" 1.0 \
        "ours: in memory; theirs: whole command"
    row "time_scale_pcm 1/0.9 / sonic -s 0.9" "$(ours time_scale_pcm/speed0.9)" "${theirs[-s 0.9]}" 1.0 \
        "ours: in memory; theirs: whole command"
    row "resample_pcm 2^(-1/12) / sonic -p 1.06" "$(ours resample_pcm/semitone_up)" "${theirs[-p 1.06]}" 1.0 \
        "ours: in memory; theirs: whole command"
    row "resample_pcm 2^(1/12) / sonic -p 0.94" "$(ours resample_pcm/semitone_down)" "${theirs[-p 0.94]}" 1.0 \
        "ours: in memory; theirs: whole command"
    echo "-- both sides with file access:"
    row "WAV-to-WAV time_scale 1/1.1 / sonic -s 1.1" "$(ours time_scale_file/speed1.1)" "${theirs[-s 1.1]}" "" \
        "both: read WAV, process in fresh blocks, write WAV (sonic also starts a process)"
    row "WAV-to-WAV time_scale 1/0.9 / sonic -s 0.9" "$(ours time_scale_file/speed0.9)" "${theirs[-s 0.9]}" "" ""
    row "WAV-to-WAV resample 2^(-1/12) / sonic -p 1.06" "$(ours resample_file/semitone_up)" "${theirs[-p 1.06]}" "" ""
    row "WAV-to-WAV resample 2^(1/12) / sonic -p 0.94" "$(ours resample_file/semitone_down)" "${theirs[-p 0.94]}" "" ""
    echo "-- for scale: sonic -s 1.0 (process start and file access, no change) took ${theirs[-s 1.0]} ms"
    echo "-- pitch search over the work-buffer windows of the recording, one every 1000 samples:"
    row "fast search / plain search" "$(ours pitch_search_fast)" "$(ours pitch_search_plain)" "" "same lags, lags abandoned early"
    row "search from last period / plain search" "$(ours pitch_search_from_last)" "$(ours pitch_search_plain)" "" \
        "as time_scale_pcm runs it"
}

# ---- 4. Clip preparation and the export ----------------------------------------------------
reading_measurements() {
    echo
    echo "== clip preparation and the WAV export (Google Benchmark, best of 5, repetitions interleaved)"
    local results=$data/reading-results.csv
    HINAREKOTA_BENCH_DATA=$data "$bench_build/bench/hinarekota_reading_bench" --benchmark_format=csv \
        --benchmark_enable_random_interleaving=true > "$results" 2> "$data/reading-bench.log" \
        || { cat "$data/reading-bench.log"; exit 1; }
    # Best time of a benchmark name.
    best() { awk -F, -v n="$1" '{ name = $1; gsub(/"|\/iterations.*|\/repeats.*/, "", name) } name == n && /_min"/ { print $3 }' "$results"; }
    # One export alone in a fresh process (the voice exists by now): wall seconds, peak resident
    # memory in KiB and page faults.
    local fresh
    fresh=$(HINAREKOTA_BENCH_DATA=$data /usr/bin/time -f "%e %M %R" "$bench_build/bench/hinarekota_reading_bench" \
        --export-peak-memory 2>&1 >/dev/null | tail -1)
    local miss adjusted hit exported bare growing levelled
    miss=$(best prepare_pair/miss)
    adjusted=$(best prepare_pair/miss_adjusted)
    hit=$(best prepare_pair/hit)
    exported=$(best export_readings/100_cards)
    bare=$(best vorbisfile_bare/201_clips)
    growing=$(best vorbisfile_bare/201_clips_growing)
    levelled=$(best measure_levelling/201_clips)
    # label value unit target(upper bound) note
    limit() {
        awk -v l="$1" -v a="$2" -v u="$3" -v t="$4" -v note="$5" 'BEGIN {
            printf "%-44s %9.2f %-4s %8s %-6s %s\n", l, a, u, "< " t, (a < t ? "ok" : "MISSED"), note }'
    }
    printf "%-44s %9s %-4s %8s %-6s %s\n" "figure" "value" "unit" "target" "" "what it includes"
    limit "prepare_pair, cache miss" "$miss" ms 10 "two 4 s clips decoded, read, trimmed and faded"
    limit "prepare_pair, cache miss, pitch +1 speed -1" "$adjusted" ms 30 "the same, resampled and time-scaled"
    limit "prepare_pair, cache hit" "$hit" us 100 "a path and three numbers compared"
    awk -v a="$exported" -v b="$bare" -v g="$growing" 'BEGIN {
        r = a / b; printf "%-44s %9.2f %-4s %8s %-6s %s\n", "export_readings / libvorbisfile alone", r, "", "<= 1.1",
            (r <= 1.1 ? "ok" : "MISSED"),
            sprintf("%.0f ms: 99 WAV files of 100 cards; %.0f ms: the 201 clips into sized blocks (growing blocks: %.0f ms)", a, b, g) }'
    awk -v a="$levelled" -v b="$bare" 'BEGIN {
        r = a / b; printf "%-44s %9.2f %-4s %8s %-6s %s\n", "loudness of 201 clips / libvorbisfile alone", r, "", "<= 1.3",
            (r <= 1.3 ? "ok" : "MISSED"),
            sprintf("%.0f ms: each clip decoded and measured (音量をそろえる); %.0f ms: decoded alone into sized blocks", a, b) }'
    echo "$fresh" | awk '{
        printf "%-44s %9.2f %-4s %8s %-6s %s\n", "peak memory of one export", $2 / 1024, "MiB", "< 64",
            ($2 / 1024 < 64 ? "ok" : "MISSED"), "maximum resident set of a process that runs only the export"
        printf "-- that process took %.2f s with %d page faults\n", $1, $3 }'
}

# ---- 5. The studio ---------------------------------------------------------------------------
studio_measurements() {
    echo
    echo "== the studio (Google Benchmark, best of its repetitions)"
    local results=$data/studio-results.csv scratch=$root/build/bench-studio
    rm -rf "$scratch"
    HINAREKOTA_BENCH_SCRATCH=$scratch "$bench_build/bench/hinarekota_studio_bench" --benchmark_format=csv \
        > "$results" 2> "$data/studio-bench.log" || { cat "$data/studio-bench.log"; exit 1; }
    rm -rf "$scratch"
    best() { awk -F, -v n="$1" '{ name = $1; gsub(/"|\/iterations.*|\/repeats.*/, "", name) } name == n && /_min"/ { print $3 }' "$results"; }
    local take bare imported
    take=$(best encode_take_5s)
    bare=$(best bare_encode_voice)
    imported=$(best import_voice)
    printf "%-44s %9s %-4s %8s %-6s %s\n" "figure" "value" "unit" "target" "" "what it includes"
    awk -v a="$take" 'BEGIN { printf "%-44s %9.2f %-4s %8s %-6s %s\n", "a take of 5 s trimmed and encoded", a, "ms",
        "<= 50", (a <= 50 ? "ok" : "MISSED"), "採用 without the file write: 44.1 kHz mono at the studio quality" }'
    awk -v a="$imported" -v b="$bare" 'BEGIN {
        r = a / b; printf "%-44s %9.2f %-4s %8s %-6s %s\n", "import of a voice / libvorbisenc alone", r, "", "<= 1.5",
            (r <= 1.5 ? "ok" : "MISSED"),
            sprintf("%.0f ms: 202 WAV files of 4 s read, trimmed, encoded, written; %.0f ms: the same audio encoded in memory", a, b) }'
}

if [ "$part" = all ] || [ "$part" = engine ]; then
    make_recording
    engine_measurements
fi
if [ "$part" = all ] || [ "$part" = reading ]; then
    reading_measurements
fi
if [ "$part" = all ] || [ "$part" = studio ]; then
    studio_measurements
fi
if [ "$part" = all ]; then
    echo
    bash scripts/bench-program.sh
fi
