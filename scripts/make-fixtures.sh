#!/usr/bin/env bash
# Makes the test fixtures that come from Debian's own tools, into DIR:
#   tone.wav / tone.ogg / tone.oggdec.wav  a 1.5 s stereo 44.1 kHz tone between 0.25 s of
#                                          silence at each end, encoded with oggenc and decoded with oggdec
#                                          (the reference the decoder's output must match)
#   mono22k.ogg / mono22k.oggdec.wav       a 1 s mono 22.05 kHz chirp, the same way
#   voice/                                 the generated test voice (scripts/make-test-voice.sh)
set -euo pipefail
dir=${1:?usage: make-fixtures.sh DIR}
mkdir -p "$dir"
here=$(cd "$(dirname "$0")" && pwd)
cd "$dir"
sox -q -D -n -r 44100 -c 2 -b 16 tone.wav synth 1.5 sine 440 sine 660 vol 0.5 pad 0.25 0.25
oggenc -Q -q 3 --serial 7 -o tone.ogg tone.wav
oggdec -Q -b 16 -e 0 -s 1 -o tone.oggdec.wav tone.ogg
sox -q -D -n -r 22050 -c 1 -b 16 mono22k.wav synth 1 sine 200-3000 vol 0.7
oggenc -Q -q 2 --serial 8 -o mono22k.ogg mono22k.wav
oggdec -Q -b 16 -e 0 -s 1 -o mono22k.oggdec.wav mono22k.ogg
bash "$here/make-test-voice.sh" "$dir/voice"
touch .done
