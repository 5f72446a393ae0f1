#!/usr/bin/env bash
# The program's folders are floors, each built on the ones below it:
#
#   platform     the services of the system (Win32, or headless for tests)
#   audio        the engine: samples, WAV and OGG files, analysis, effects, and the shaping of a
#                clip from a request into a pair of clips its owner passes in
#   base         what every floor above needs: paths, settings values, the current voice and its
#                clip names, the main window's read button and menus and the handles of the
#                windows open beside it, the fatal error report, the worker thread of the
#                long runs
#   cards        card table, kimariji text, card sets, random numbers, reading order and position,
#                the main window's title
#   settings     config.txt and the per-voice adjustment tables
#   voices       the voices (scan, choose, select), the studio's workshops, verses and takes, and
#                the import of recordings
#   reading      the reading's clips (requests resolved from the cards, voice and settings), wave
#                output, the reading sequencer, the export, and what holds the reading now (the
#                one table of the commands each activity allows)
#   diagnostics  the audio check and the volume levelling
#   dialogs      the rules of every window, a file each, above everything they show or drive, and
#                what the windowed program provides them (window_host.h)
#   app          start-up, the main window's commands, dropped files, the Win32 windows
#
# A source file may include from its own floor and the floors below it, never from above.
# Prints every include that reaches up and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"
floors=(platform audio base cards settings voices reading diagnostics dialogs app)
declare -A level
for i in "${!floors[@]}"; do level[${floors[$i]}]=$i; done
level[resources]=${level[app]}  # the resource ids, for the Win32 windows

bad=0
for floor in "${floors[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<< "${line#*:}")
    [[ -n "${level[$target]:-}" ]] || continue
    if (( level[$target] > level[$floor] )); then
      echo "$file reaches up to $target/: ${line#*:}"
      bad=1
    fi
  done < <(grep -rHE '^#include "[a-z_]+/' "$floor" || true)
done
exit $bad
