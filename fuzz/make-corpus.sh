#!/usr/bin/env bash
# Makes the seed inputs of the fuzz targets into DIR/<target> (default build/fuzz/seeds): WAV
# files in every layout the reader knows or refuses, OGG recordings from oggenc, and texts with
# every feature of config.txt, the adjustment files, yomilist.txt, yominum.txt and kimariji
# text. Everything is synthesised here (sox tones, oggenc); texts are converted to Shift-JIS.
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")/.." && pwd)/build/fuzz/seeds}
rm -rf "$out"
mkdir -p "$out"/{wav_fuzz,ogg_fuzz,config_fuzz,save_setting_fuzz,adjustments_fuzz,reading_order_fuzz,kimariji_fuzz,typed_value_fuzz,take_wav_fuzz}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Shift-JIS text from UTF-8 on standard input.
sjis() { iconv -f UTF-8 -t CP932; }
# Little-endian 16- and 32-bit fields as raw bytes.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
# A WAV header by hand: fmt size, channels, rate, bits, then the chunks given as raw bytes.
fmt_chunk() {  # size channels rate bits
  local size=$1 ch=$2 rate=$3 bits=$4
  printf 'fmt '; le32 "$size"; le16 1; le16 "$ch"; le32 "$rate"
  le32 $((rate * ch * bits / 8)); le16 $((ch * bits / 8)); le16 "$bits"
  head -c $((size - 16)) /dev/zero
}
riff() { printf 'RIFF'; le32 0; printf 'WAVE'; }

# --- WAV: tones between silences in each width, and the layouts around "fmt " and "data" -------
w=$out/wav_fuzz
sox -D -n -r 8000 -c 1 -b 8 "$w/mono8.wav" synth 0.05 sine 440 pad 0.02 0.03
sox -D -n -r 11025 -c 2 -b 16 "$w/stereo16.wav" synth 0.03 sine 440 pad 0.01 0.02
sox -D -n -r 8000 -c 1 -b 24 "$w/mono24.wav" synth 0.02 sine 440 pad 0.01 0.01
sox -D -n -r 8000 -c 1 -b 32 -e signed-integer "$w/mono32.wav" synth 0.02 sine 440 pad 0.01 0.01
# Three channels: the extensible format, with a fact chunk before the data.
sox -D -n -r 8000 -c 3 -b 16 "$w/three-channels-fact.wav" synth 0.01 sine 440
sox -D -n -r 8000 -c 1 -b 16 "$w/silent.wav" trim 0 0.02
pcm=$tmp/pcm.raw
sox -D -n -r 8000 -c 1 -b 16 -e signed-integer "$pcm" synth 0.02 sine 440 pad 0.01 0.01
n=$(stat -c %s "$pcm")
{ riff; fmt_chunk 18 1 8000 16; printf 'data'; le32 "$n"; cat "$pcm"; } > "$w/fmt18.wav"
{ riff; fmt_chunk 17 1 8000 16; printf 'data'; le32 "$n"; cat "$pcm"; } > "$w/fmt-odd-size.wav"
{ riff; fmt_chunk 16 1 8000 16; printf 'fact'; le32 4; le32 160; printf 'data'; le32 "$n"; cat "$pcm"; } > "$w/fact.wav"
{ riff; fmt_chunk 16 1 8000 16; printf 'data'; le32 $((n * 4)); cat "$pcm"; } > "$w/data-cut-short.wav"
{ riff; fmt_chunk 16 1 8000 16; printf 'data'; le32 0; cat "$pcm"; } > "$w/data-size-0.wav"
{ riff; fmt_chunk 16 1 8000 16; printf 'data'; le32 2147483648; cat "$pcm"; } > "$w/data-size-2g.wav"
{ riff; fmt_chunk 16 2 8000 16; printf 'data'; le32 3; printf 'abc'; } > "$w/partial-frame.wav"
{ riff; fmt_chunk 16 1 8000 16; printf 'LIST'; le32 4; printf 'INFO'; printf 'data'; le32 "$n"; cat "$pcm"; } > "$w/list-chunk.wav"
{ riff; printf 'fmt '; le32 14; head -c 14 /dev/zero; printf 'data'; le32 0; } > "$w/fmt-too-small.wav"
{ printf 'RIFX'; le32 0; printf 'WAVE'; fmt_chunk 16 1 8000 16; printf 'data'; le32 "$n"; cat "$pcm"; } > "$w/no-riff.wav"
{ riff; fmt_chunk 16 1 8000 12; printf 'data'; le32 "$n"; cat "$pcm"; } > "$w/unsupported-width.wav"
{ riff; fmt_chunk 16 0 8000 16; printf 'data'; le32 "$n"; cat "$pcm"; } > "$w/no-channel.wav"
{ riff; fmt_chunk 16 1 0 16; printf 'data'; le32 "$n"; cat "$pcm"; } > "$w/rate-0.wav"
{ riff; fmt_chunk 16 1 8000 16; } > "$w/header-only.wav"

# --- OGG: recordings in several formats, with tags, a silent one, a cut one and a chain ---------
o=$out/ogg_fuzz
sox -D -n -r 8000 -c 1 -b 16 "$tmp/a.wav" synth 0.05 sine 440 pad 0.02 0.02
sox -D -n -r 11025 -c 2 -b 16 "$tmp/b.wav" synth 0.04 sine 660
sox -D -n -r 8000 -c 1 -b 16 "$tmp/silent.wav" trim 0 0.05
sox -D -n -r 8000 -c 3 -b 16 "$tmp/c.wav" synth 0.02 sine 440
oggenc -Q -q -1 --serial 1 "$tmp/a.wav" -o "$o/mono8k.ogg"
oggenc -Q -q 0 --serial 2 -c "TITLE=ちはやふる" "$tmp/b.wav" -o "$o/stereo11k-tagged.ogg"
oggenc -Q -q -1 --serial 3 "$tmp/silent.wav" -o "$o/silent.ogg"
oggenc -Q -q -1 --serial 4 "$tmp/c.wav" -o "$o/three-channels.ogg" 2>/dev/null
oggenc -Q -q -1 --serial 5 --managed -b 16 "$tmp/a.wav" -o "$o/managed-bitrate.ogg"
head -c $(($(stat -c %s "$o/mono8k.ogg") - 40)) "$o/mono8k.ogg" > "$o/cut-short.ogg"
cat "$o/mono8k.ogg" "$o/silent.ogg" > "$o/chained.ogg"

# --- config.txt: every key, comments, the card-set block, the limits of a line ------------------
c=$out/config_fuzz
sjis > "$c/full.txt" <<'EOF'
// ひなれこた の設定
THRESHOLD = 0.01
SIMONOKU_FADEOUT = 0.2	// 秒
KAMINOKU_FADEIN = 0.1
MA_SIMONOKU = 1.0
BUTTON_TO_READ = 0.5
DEFAULT_YOMITE = 読手
DEFAULT_AUTOREAD = 4000
//fudaset_begin
DEFAULT_FUDASET_INDEX = 1
FUDASET = 1:全部:赤,青,黄,緑,橙
FUDASET = 0:一字決まり:一
FUDASET = 0:あ札:あ,あきの,あさぼらけう
FUDASET = 0:　空白　:む　す,め
//fudaset_end
EOF
sed 's/$/\r/' "$c/full.txt" > "$c/full-crlf.txt"
sjis > "$c/odd.txt" <<'EOF'
UNKNOWN_KEY = 1
=no key
THRESHOLD
MA_SIMONOKU = 1e999
BUTTON_TO_READ = nan
DEFAULT_AUTOREAD = 99999999999
DEFAULT_FUDASET_INDEX = -3
FUDASET = 1
FUDASET = x:no flag:ふ
FUDASET = 0:コロン:が:二つ
FUDASET = 0:題//注釈:む
//fudaset_begin
FUDASET = 0:閉じない:す
EOF
{
  printf 'DEFAULT_YOMITE = '; head -c 200 /dev/zero | tr '\0' 'y'; printf '\n'
  printf 'FUDASET = 0:long:'; head -c 1100 /dev/zero | tr '\0' 'a'; printf '\n'
  printf '//fudaset_begin\nFUDASET = 0:t:'; head -c 2100 /dev/zero | tr '\0' 'b'; printf '\n//fudaset_end\n'
  printf 'THRESHOLD = 0.02\rKAMINOKU_FADEIN = 0.3\x1a\n'
  printf '//fudaset_begin\nFUDASET = 1:second block:\x81\x40\n//fudaset_end trailing\n'
} > "$c/limits.txt"
# A menu choice saved into them: the first byte chooses the setting, the rest is the file. Lines
# longer than the reader's limit hold further settings in their rest.
v=$out/save_setting_fuzz
i=0
for file in "$c"/*.txt; do
  { printf "\\x$(printf %02x $i)"; cat "$file"; } > "$v/$(basename "$file")"
  i=$((i + 1))
done
{
  printf '\x00KARAFUDA=1'; head -c 990 /dev/zero | tr '\0' 'x'; printf 'THRESHOLD=0.5\r\n'
  printf 'JOKA_REPEAT=1//'; head -c 985 /dev/zero | tr '\0' 'x'; printf 'KARAFUDA=3\r\n'
  printf 'FUDASET=0:t:'; head -c 987 /dev/zero | tr '\0' 'a'
} > "$v/long-lines.txt"

# --- Adjustment files: the program's own lines and hand-edited ones ------------------------------
a=$out/adjustments_fuzz
for card in $(seq 0 100); do printf '%03d_1 = %7.3f\r\n%03d_2 = %7.3f\r\n' "$card" "-$card.5" "$card" "0.$card"; done > "$a/all-cards.txt"
printf '001_1 =   0.500\r\n050_2 = -12.250\r\n100_1 =   3.000\r\n' > "$a/program.txt"
printf ' 7 _ 2 = 1.5e2 extra\n-1_1=3\n101_1=3\n5_3=1\n5_0=1\n5_1=\n_1=2\n5_=2\n5_1=inf\n5_1=1e999\n005_1=0.0004\n005_2=-0.0001\r\n\t12_1\t=\t-7\n' > "$a/hand-edited.txt"
{ head -c 1200 /dev/zero | tr '\0' ' '; printf '3_1=4\n'; } > "$a/long-line.txt"

# --- yomilist.txt and yominum.txt: the program's records and hand-edited ones --------------------
r=$out/reading_order_fuzz
for card in $(seq 1 100 | shuf --random-source=<(yes)); do printf '%03d\r\n' "$card"; done > "$r/order.txt"
printf '001\r\n001\r\n000\r\n101\r\n-05\r\n  7\r\n12\n34\n099' > "$r/hand-edited.txt"
printf '042' > "$r/position.txt"
printf -- '-17' > "$r/negative.txt"
printf '99999' > "$r/long-number.txt"

# --- Takes: what a sound editor writes, in the layouts and formats the studio meets -------------
tw=$out/take_wav_fuzz
sox -D -n -r 8000 -c 1 -b 16 "$tw/mono.wav" synth 0.05 sine 440 pad 0.02 0.03
sox -D -n -r 8000 -c 2 -b 16 "$tw/stereo.wav" synth 0.03 sine 440 pad 0.01 0.02
sox -D -n -r 8000 -c 1 -b 32 -e floating-point "$tw/float.wav" synth 0.02 sine 440
sox -D -n -r 8000 -c 3 -b 16 "$tw/extensible.wav" synth 0.01 sine 440
cp "$w/list-chunk.wav" "$w/fmt-odd-size.wav" "$w/data-cut-short.wav" "$w/silent.wav" "$tw/"

# --- Kimariji text: syllables, whole kimariji, the named groups and every separator -------------
k=$out/kimariji_fuzz
printf 'む,す,め,ふ,さ,ほ,せ' | sjis > "$k/first-syllables.txt"
printf 'あきの,あさぼらけう,あさぼらけあ,わたのはらこ,わたのはらや' | sjis > "$k/whole.txt"
printf '一 二\t三\r\n四　赤,青,黄,緑,橙' | sjis > "$k/groups.txt"
printf 'あ、い。う,,  ,x,ａ' | sjis > "$k/symbols.txt"
printf 'ちはやぶる' | sjis > "$k/longer-than-kimariji.txt"
# --- Typed numbers: the first byte picks the decimal places -----------------------------------
t=$out/typed_value_fuzz
printf '\x02 1.37 ' > "$t/pause.txt"
printf '\x00' > "$t/empty.txt"
printf '\x03' > "$t/threshold.txt"; printf '０．０１' | sjis >> "$t/threshold.txt"
printf '\x00\x81\x40' > "$t/count.txt"; printf '２５' | sjis >> "$t/count.txt"
echo "seeds in $out"
