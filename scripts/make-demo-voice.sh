#!/usr/bin/env bash
# Makes the demo voice, DIR/@demo: every verse half of the prelude poem (card 000) and of cards
# 001..100 spoken by espeak-ng from the kana of demo-voice/readings.txt, as OGG Vorbis files
# demo_CCC_H.ogg (H 1 = upper verse, 2 = lower verse; 22050 Hz, mono), 202 files in all.
# Clips already there are kept; a voice that is complete is left alone. Each clip is written
# under another name and renamed into place, so that an interrupted run leaves no broken file.
# Usage: make-demo-voice.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if (($# != 1)); then
  echo "usage: make-demo-voice.sh DIR" >&2
  exit 2
fi
voice=$1/@demo
readings=$here/demo-voice/readings.txt

# clip_name CARD HALF: sets $clip to the clip's path.
clip_name() { printf -v clip '%s/demo_%03d_%d.ogg' "$voice" "$((10#$1))" "$2"; }

missing=0
while IFS=$'\t' read -r card upper lower; do
  for half in 1 2; do
    clip_name "$card" "$half"
    [[ -s $clip ]] || missing=$((missing + 1))
  done
done < "$readings"
if ((missing == 0)); then
  echo "make-demo-voice: $voice is complete"
  exit 0
fi

bash "$here/demo-voice/check-readings.sh" "$readings"
mkdir -p "$voice"

# make_clip OUT TEXT: speaks TEXT at a calm speed, pauses between its phrases, pads it with a
# little silence at both ends and encodes it. Runs as one of two parallel jobs.
make_clip() {
  set -o pipefail
  local out=$1 text=$2
  espeak-ng -v ja -s 120 --stdout "${text// /、}" |
    sox -V1 -t wav - -t wav - pad 0.2 0.3 |
    oggenc -Q -q 3 -o "$out.part" - || { rm -f "$out.part"; return 1; }
  mv "$out.part" "$out"
}
export -f make_clip

echo "make-demo-voice: speaking $missing clips into $voice"
while IFS=$'\t' read -r card upper lower; do
  for half in 1 2; do
    clip_name "$card" "$half"
    [[ -s $clip ]] && continue
    if ((half == 1)); then text=$upper; else text=$lower; fi
    printf '%s\0%s\0' "$clip" "$text"
  done
done < "$readings" | xargs -0 -n2 -P2 bash -c 'make_clip "$1" "$2"' make_clip
