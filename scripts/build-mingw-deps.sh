#!/usr/bin/env bash
# Builds static Windows (mingw-w64, x86_64) libraries of libogg, libvorbis and libebur128 from
# Debian's source packages into DIR (default build/deps/mingw). A finished DIR is reused as it
# is; one finished before a library was added here is built again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$root/build/deps/mingw}
# What a finished DIR holds; a DIR stamped with less is built again.
libraries="ogg vorbis ebur128"
if [[ -f "$prefix/.done" && "$(cat "$prefix/.done")" == "$libraries" ]]; then exit 0; fi

bash "$root/scripts/enable-deb-src.sh"

work="$prefix.src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
apt-get source -qq libogg libvorbis > apt-source.log 2>&1 || { cat apt-source.log; exit 1; }
# libebur128's Debian part holds only the packaging (no patches), and the mirror does not always
# carry it: the upstream tarball of the source package is the whole library.
apt-get source --tar-only -qq libebur128 >> apt-source.log 2>&1 || { cat apt-source.log; exit 1; }
tar xzf libebur128_*.orig.tar.gz

host=x86_64-w64-mingw32
export CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
jobs=$(nproc)
( cd libogg-*/ && ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
    && make -s -j"$jobs" && make -s install ) > ogg.log 2>&1 || { tail -40 ogg.log; exit 1; }
( cd libvorbis-*/ && ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
    --with-ogg="$prefix" --disable-docs --disable-examples \
    && make -s -j"$jobs" && make -s install ) > vorbis.log 2>&1 || { tail -40 vorbis.log; exit 1; }
( cmake -S libebur128-*/ -B ebur128-build -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=$CC \
    -DCMAKE_AR="$(command -v $AR)" -DCMAKE_RANLIB="$(command -v $RANLIB)" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DENABLE_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
    && cmake --build ebur128-build -j"$jobs" && cmake --install ebur128-build ) > ebur128.log 2>&1 \
  || { tail -40 ebur128.log; exit 1; }
cd "$root"
rm -rf "$work"
echo "$libraries" > "$prefix/.done"
echo "mingw libraries in $prefix"
