#!/usr/bin/env bash
# Builds static Windows (mingw-w64, x86_64) libraries of libogg and libvorbis from Debian's
# source packages into DIR (default build/deps/mingw). A finished DIR is reused as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$root/build/deps/mingw}
if [[ -f "$prefix/.done" ]]; then exit 0; fi

bash "$root/scripts/enable-deb-src.sh"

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
