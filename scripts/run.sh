#!/usr/bin/env bash
# Builds the program on a fresh Debian 12 machine (installing what is missing) and runs it.
# Until the windowed program exists this runs the engine demo: a synthesised clip is encoded,
# decoded, measured and changed in pitch and speed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-packages.sh
cmake --preset native > /dev/null
cmake --build --preset native -j"$(nproc)" --target hinarekota_demo
cd build/native
exec ./hinarekota_demo
