#!/usr/bin/env bash
# Checks the demo voice's text, readings.txt: one line "CCC<TAB>upper<TAB>lower" for each card
# 000..100 in order, kana and spaces only (the speech synthesiser reads kanji as foreign words),
# and each upper verse beginning with its card's kimariji as the program's card table gives it.
# The table keeps a few historical spellings (なにはづ, ひとは, いまは, よのなかは) where the
# readings spell the sound (なにわず, ひとわ, ...): those are compared in their modern form.
# Usage: check-readings.sh [READINGS [CARD_TABLE]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
readings=${1:-$here/readings.txt}
table=${2:-$here/../../src/cards/card_table.cpp}

# The card table's kimariji: the prelude's first, then cards 1..100.
mapfile -t kimariji < <(
  sed -n 's/^const char PRELUDE_KIMARIJI\[\] = "\(.*\)";/\1/p' "$table"
  sed -n '/CARD_TABLE\[CARD_COUNT\] = {/,/^};/p' "$table" | grep -o '"[^"]*"' | tr -d '"'
)
if ((${#kimariji[@]} != 101)); then
  echo "check-readings: found ${#kimariji[@]} kimariji in $table, expected 101" >&2
  exit 1
fi

# The card table's historical spellings and how the readings spell them.
declare -A modern=([なにはづ]=なにわず [ひとは]=ひとわ [いまは]=いまわ [よのなかは]=よのなかわ)

export LC_ALL=C
faults=0
fault() { echo "check-readings: $readings:$line_no: $*" >&2; faults=$((faults + 1)); }
line_no=0
while IFS= read -r line || [[ -n $line ]]; do
  line_no=$((line_no + 1))
  card=$((line_no - 1))
  IFS=$'\t' read -r num upper lower extra <<< "$line"
  want=$(printf '%03d' "$card")
  if [[ $num != "$want" || -z $upper || -z $lower || -n ${extra:-} ]]; then
    fault "expected \"$want<TAB>upper<TAB>lower\""
    exit 1
  fi
  if LC_ALL=C.UTF-8 grep -qP '[^\x{3041}-\x{3096}\x{30A1}-\x{30FC} \t0-9]' <<< "$line"; then
    fault "card $num: only kana and spaces can be spoken"
  fi
  if ((card > 100)); then continue; fi
  k=${kimariji[card]}
  spoken=${upper// /}
  if [[ $spoken != "${modern[$k]:-$k}"* ]]; then
    fault "card $num: upper verse \"$upper\" does not begin with its kimariji \"${modern[$k]:-$k}\""
  fi
done < "$readings"
if ((line_no != 101)); then
  echo "check-readings: $readings has $line_no lines, expected 101 (cards 000..100)" >&2
  faults=$((faults + 1))
fi
if ((faults)); then exit 1; fi
