#!/usr/bin/env bash
# Builds static libogg and libvorbis from Debian's source packages with clang, the address
# sanitizer and libFuzzer's coverage, into DIR (default build/fuzz/deps), so that the OGG fuzz
# target is guided through the decoder library and its memory faults are caught there too.
# Undefined-behaviour checks stay off inside the libraries: their faults are not ours to patch.
# A finished DIR is reused as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$root/build/fuzz/deps}
if [[ -f "$prefix/.done" ]]; then exit 0; fi

bash "$root/scripts/enable-deb-src.sh"

work="$prefix.src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
apt-get source -qq libogg libvorbis > apt-source.log 2>&1 || { cat apt-source.log; exit 1; }

export CC=clang-14
export CFLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link"
export LDFLAGS="-fsanitize=address"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
( cd libogg-*/ && ./configure -q --prefix="$prefix" --disable-shared --enable-static \
    && make -s -j"$jobs" && make -s install ) > ogg.log 2>&1 || { tail -40 ogg.log; exit 1; }
( cd libvorbis-*/ && ./configure -q --prefix="$prefix" --disable-shared --enable-static \
    --with-ogg="$prefix" --disable-docs --disable-examples \
    && make -s -j"$jobs" && make -s install ) > vorbis.log 2>&1 || { tail -40 vorbis.log; exit 1; }
cd "$root"
rm -rf "$work"
touch "$prefix/.done"
echo "fuzz libraries in $prefix"
