#!/usr/bin/env bash
# Makes the generated test voice, into DIR:
#   DIR/@test/tv_CCC_H.ogg   the prelude's lower verse (card 000, half 2) and both halves of cards
#                            001..100: 202 - 1 = 201 files, a complete voice with the prefix "tv"
#   DIR/extra/tv_000_1.ogg   the prelude's upper verse, which tests add when they need it
# Every clip is 22.05 kHz 16-bit mono: silence, a sine of its own frequency at half of full
# scale (10 ms fades at its edges), silence. Clip i = 2 x card + half - 1 sounds at 400 + 10 i Hz,
# so a test can tell from the audio which clip was played.
#   upper verse (half 1): 0.30 s silence, 0.60 s tone, 0.25 s silence
#   lower verse (half 2): 0.15 s silence, 0.60 s tone, 0.40 s silence
set -euo pipefail
dir=${1:?usage: make-test-voice.sh DIR}
mkdir -p "$dir/@test" "$dir/extra"

clip() {  # card half destination
    local card=$1 half=$2 out=$3
    local index=$((2 * card + half - 1))
    local freq=$((400 + 10 * index)) lead tail
    if [ "$half" = 1 ]; then lead=0.30 tail=0.25; else lead=0.15 tail=0.40; fi
    sox -q -D -n -r 22050 -c 1 -b 16 -e signed -t raw - synth 0.6 sine "$freq" vol 0.5 fade 0.01 0.6 0.01 \
        pad "$lead" "$tail" |
        oggenc -Q -q 2 --serial $((1000 + index)) --raw --raw-bits=16 --raw-chan=1 --raw-rate=22050 \
            --raw-endianness=0 -o "$out" -
}

clip 0 1 "$dir/extra/tv_000_1.ogg" &
clip 0 2 "$dir/@test/tv_000_2.ogg" &
wait
for card in $(seq 1 100); do
    name=$(printf 'tv_%03d' "$card")
    clip "$card" 1 "$dir/@test/${name}_1.ogg" &
    clip "$card" 2 "$dir/@test/${name}_2.ogg" &
    wait
done
