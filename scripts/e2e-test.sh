#!/usr/bin/env bash
# Runs the end-to-end tests: the Windows program hinarekota.exe under Wine on a virtual X
# display (Xvfb), driven by the native test program build/native/e2e/hinarekota_e2e.
# Expects both built (scripts/test.sh does that); makes a fresh Wine prefix for the run, starts
# Xvfb on a free display and stops both again however the run ends. Arguments are passed to the
# test program (e.g. --gtest_filter='Reading.*'); HINAREKOTA_E2E_KEEP=1 keeps every test's
# folders in build/e2e, not only those of failed tests. Other builds are tested by setting
# HINAREKOTA_EXE, HINAREKOTA_E2E_TESTS (the test program), HINAREKOTA_TEST_VOICE and
# HINAREKOTA_E2E_WORK (the folder for the run, emptied first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
exe=${HINAREKOTA_EXE:-$root/build/windows/hinarekota.exe}
tests=${HINAREKOTA_E2E_TESTS:-$root/build/native/e2e/hinarekota_e2e}
voice=${HINAREKOTA_TEST_VOICE:-$root/build/native/fixtures/voice}
work=${HINAREKOTA_E2E_WORK:-$root/build/e2e}
for f in "$exe" "$tests" "$voice/@test/tv_000_2.ogg"; do
  [[ -e "$f" ]] || { echo "missing $f: build the native and Windows targets first" >&2; exit 1; }
done

source scripts/wine-desktop.sh
rm -rf "$work"
start_wine_desktop "$work"

export HINAREKOTA_EXE=$exe HINAREKOTA_TEST_VOICE=$voice HINAREKOTA_E2E_WORK=$work
"$tests" "$@"
echo "A picture of the main window: $work/main-window.png"
