#!/usr/bin/env bash
# Converts a UTF-8 text file with LF line ends (as sources are kept) into the program's form:
# Shift-JIS (code page 932) with CR LF line ends. A character with no Shift-JIS form stops the
# conversion with an error, never a stand-in.
# Usage: sjis-crlf.sh IN OUT
set -euo pipefail
if (($# != 2)); then
  echo "usage: sjis-crlf.sh IN OUT" >&2
  exit 2
fi
tmp="$2.part"
if ! iconv -f UTF-8 -t CP932 "$1" | sed 's/\r*$/\r/' > "$tmp"; then
  rm -f "$tmp"
  echo "sjis-crlf: $1 holds text with no Shift-JIS form" >&2
  exit 1
fi
mv "$tmp" "$2"
