#!/usr/bin/env bash
# Runs the end-to-end tests: the Windows program hinarekota.exe under Wine on a virtual X
# display (Xvfb), driven by the native test program build/native/e2e/hinarekota_e2e.
# Expects both built (scripts/test.sh does that); makes a fresh Wine prefix for the run, starts
# Xvfb on a free display and stops it again however the run ends. Arguments are passed to the
# test program (e.g. --gtest_filter=Reading.*).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
exe=$root/build/windows/hinarekota.exe
tests=$root/build/native/e2e/hinarekota_e2e
voice=$root/build/native/fixtures/voice
work=$root/build/e2e
for f in "$exe" "$tests" "$voice/@test/tv_000_2.ogg"; do
  [[ -e "$f" ]] || { echo "missing $f: build the native and Windows targets first" >&2; exit 1; }
done

# The program's users run a Japanese system.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/wineprefix
bash scripts/make-wine-prefix.sh "$WINEPREFIX"

xvfb_pid=""
cleanup() {
  WINEDEBUG=-all wineserver -k 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  return 0
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor given.
display_file=$work/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [[ -s "$display_file" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$display_file" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$display_file")

unset XDG_RUNTIME_DIR PULSE_SERVER || true
export HINAREKOTA_EXE=$exe HINAREKOTA_TEST_VOICE=$voice HINAREKOTA_E2E_WORK=$work
"$tests" "$@"
echo "A picture of the main window: $work/main-window.png"
