#!/usr/bin/env bash
# Checks that the rewritten sources of the fuzz build hold exactly the bytes GCC stores with
# -fexec-charset=CP932: every source whose rewrite differs (all of them when a header differs) is
# compiled by GCC as written and as rewritten, and the two object files must be identical.
# Usage: check-escapes.sh ROOT ESCAPED_ROOT SOURCE_LIST EXTRA_INCLUDE
set -euo pipefail
root=$1 escaped=$2 list=$3 extra_include=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t originals < "$list"
sources=() header_changed=0
for source in "${originals[@]}"; do
  [[ -z "$source" ]] && continue
  rel=${source#"$root"/}
  if ! cmp -s "$source" "$escaped/$rel"; then
    [[ "$rel" == *.h ]] && header_changed=1
    [[ "$rel" == *.cpp ]] && sources+=("$rel")
  fi
done
if ((header_changed)); then
  sources=()
  for source in "${originals[@]}"; do
    [[ "$source" == *.cpp ]] && sources+=("${source#"$root"/}")
  done
fi

# One source, both ways; run from each tree's root with the same relative names, so that only
# the literals can differ between the objects.
compare_one() {
  local rel=$1 name obj
  name=$(echo "$rel" | tr '/' '_')
  for tree in original escaped; do
    local dir=$root; [[ $tree == escaped ]] && dir=$escaped
    (cd "$dir" && g++ -std=c++17 -finput-charset=UTF-8 -fexec-charset=CP932 -O0 -g0 -w -D_USE_MATH_DEFINES \
      -Isrc -Ifuzz -I"$extra_include" -c "$rel" -o "$work/$name.$tree.o")
  done
  if ! cmp -s "$work/$name.original.o" "$work/$name.escaped.o"; then
    echo "escaped literals of $rel differ from GCC's CP932 bytes" >&2
    return 1
  fi
}
export -f compare_one
export root escaped work extra_include
printf '%s\n' "${sources[@]}" | xargs -P 2 -I{} bash -c 'compare_one "$@"' _ {}
echo "escaped literals match GCC in ${#sources[@]} sources"
