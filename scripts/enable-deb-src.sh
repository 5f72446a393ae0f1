#!/usr/bin/env bash
# Makes `apt-get source` work: when the system has no deb-src entry, adds one mirroring each of
# its deb entries, and updates the package lists. Nothing happens when one exists.
set -euo pipefail
if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then exit 0; fi
sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
tmp=$(mktemp)
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] && sed -E 's/^Types:[[:space:]]*deb$/Types: deb-src/' "$f" >> "$tmp" && echo >> "$tmp"
done
if [[ -s "$tmp" ]]; then
  $sudo cp "$tmp" /etc/apt/sources.list.d/hinarekota-deb-src.sources
fi
: > "$tmp"
[[ -f /etc/apt/sources.list ]] && sed -n -E 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list > "$tmp"
if [[ -s "$tmp" ]]; then $sudo cp "$tmp" /etc/apt/sources.list.d/hinarekota-deb-src.list; fi
rm -f "$tmp"
$sudo apt-get update -qq
