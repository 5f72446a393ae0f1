#!/usr/bin/env bash
# Runs every test on a fresh Debian 12 machine: installs the missing packages, builds the
# Windows libraries once, tests the release scripts on inputs of their own (nothing of the project
# built is needed), builds and runs the native suite, the native suite again with the
# address and undefined-behaviour sanitizers, the tests that start threads with the thread
# sanitizer, a short run of every fuzz target, then the same suite cross-compiled for Windows and
# run under Wine, the end-to-end tests of the program, and last the release: the zip made
# (scripts/package.sh, reusing the builds above), its contents checked, and the program started
# from it unpacked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

bash scripts/install-packages.sh
bash scripts/build-mingw-deps.sh

echo "== includes run one way, from platform up to app"
bash scripts/check-layers.sh

echo "== the release scripts on inputs of their own (the guide's converter, check-package.sh)"
python3 scripts/test-release-scripts.py

mkdir -p build
echo "== native build and tests"
cmake --preset native > build/configure-native.log 2>&1 || { cat build/configure-native.log; exit 1; }
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

echo "== native tests with address and undefined-behaviour checks"
cmake --preset sanitize > build/configure-sanitize.log 2>&1 || { cat build/configure-sanitize.log; exit 1; }
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

echo "== native tests that start threads, with the thread sanitizer"
cmake --preset tsan > build/configure-tsan.log 2>&1 || { cat build/configure-tsan.log; exit 1; }
cmake --build --preset tsan -j"$jobs"
# Without address randomisation: GCC 12's thread sanitizer cannot place its shadow memory on a
# kernel that randomises mappings with more bits than it expects (vm.mmap_rnd_bits above 28).
setarch "$(uname -m)" -R ctest --preset tsan -j"$jobs"

echo "== fuzz targets, about 20 s each, $jobs at once"
FUZZ_JOBS="$jobs" bash scripts/fuzz.sh smoke

echo "== Windows build and tests under Wine"
cmake --preset windows > build/configure-windows.log 2>&1 || { cat build/configure-windows.log; exit 1; }
cmake --build --preset windows -j"$jobs"
ctest --preset windows -j"$jobs"

echo "== end-to-end tests of the program under Wine"
cmake --build --preset native -j"$jobs" --target hinarekota_e2e fixtures
cmake --build --preset windows -j"$jobs" --target hinarekota
bash scripts/e2e-test.sh

echo "== the release zip: made, checked, and the program started from it"
bash scripts/package.sh
version=$(bash scripts/program-version.sh)
zip=$root/build/dist/hinarekota-$version.zip
bash scripts/check-package.sh "$zip"
HINAREKOTA_PACKAGE_ZIP=$zip HINAREKOTA_E2E_WORK=$root/build/e2e-package bash scripts/e2e-test.sh --gtest_filter='Package*'
