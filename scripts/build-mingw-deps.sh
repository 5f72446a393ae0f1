#!/usr/bin/env bash
# Builds static Windows (mingw-w64, x86_64) libraries of libogg and libvorbis from Debian's
# source packages into DIR (default build/deps/mingw). A finished DIR is reused as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$root/build/deps/mingw}
if [[ -f "$prefix/.done" ]]; then exit 0; fi

sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
# apt-get source needs a deb-src entry: mirror the system's own deb entries when none exists.
if ! grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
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
fi

work="$prefix.src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
apt-get source -qq libogg libvorbis > apt-source.log 2>&1 || { cat apt-source.log; exit 1; }

host=x86_64-w64-mingw32
export CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
jobs=$(nproc)
( cd libogg-*/ && ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
    && make -s -j"$jobs" && make -s install ) > ogg.log 2>&1 || { tail -40 ogg.log; exit 1; }
( cd libvorbis-*/ && ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
    --with-ogg="$prefix" --disable-docs --disable-examples \
    && make -s -j"$jobs" && make -s install ) > vorbis.log 2>&1 || { tail -40 vorbis.log; exit 1; }
cd "$root"
rm -rf "$work"
touch "$prefix/.done"
echo "mingw libraries in $prefix"
