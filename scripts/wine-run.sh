#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (made on first use), headless,
# with no Mono/Gecko prompts and no menu entries written into $HOME.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${HINAREKOTA_WINEPREFIX:-$root/build/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY XDG_RUNTIME_DIR PULSE_SERVER || true
if [[ ! -f "$WINEPREFIX/.ready" ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f "$WINEPREFIX/.ready" ]]; then
      wineboot -u >/dev/null 2>&1 || true
      wineserver -w
      touch "$WINEPREFIX/.ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
