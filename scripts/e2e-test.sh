#!/usr/bin/env bash
# Runs the end-to-end tests: the Windows program hinarekota.exe under Wine on a virtual X
# display (Xvfb), driven by the native test program build/native/e2e/hinarekota_e2e.
# Expects both built (scripts/test.sh does that). Arguments are passed to the test program
# (e.g. --gtest_filter='Reading.*'); HINAREKOTA_E2E_KEEP=1 keeps every test's folders in
# build/e2e, not only those of failed tests. Other builds are tested by setting HINAREKOTA_EXE,
# HINAREKOTA_E2E_TESTS (the test program), HINAREKOTA_TEST_VOICE and HINAREKOTA_E2E_WORK (the
# folder for the run, emptied first).
#
# Most of a test's time is the program's sound played in real time, not work for the processor,
# so the tests run several at once: HINAREKOTA_E2E_WORKERS workers, by default one per processor
# but at least two and at most six (each needs a sound server of its own, and JACK runs at most
# eight on a machine), never more than there are tests. Each worker has a desktop of its own in
# WORK/worker-N: its Wine prefix, Xvfb display and sound server (see wine-desktop.sh). It runs
# one test at a time, each in a process of its own, taking the next from a queue ordered longest
# first by the times of the last run (build/e2e-seconds.txt). The tests' own folders are
# WORK/<Suite.Test>, as in a run of the test program alone. Every test's output goes to its
# worker's log WORK/worker-N/log; a failed test's output is also kept in its folder as
# output.log and printed at the end, before a summary line. A worker whose desktop does not
# start leaves its tests to the others. The servers are stopped however the run ends (Ctrl-C
# included); the exit status is non-zero when any test failed or did not run.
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
work=$(realpath -m "$work")
times=$root/build/e2e-seconds.txt

# ---- The tests, longest first ------------------------------------------------------------------
# gtest lists a suite as "Suite." (or "Prefix/Suite/0.") at the start of a line and its tests
# indented below it, a parameter's value after "#".
listing=$("$tests" --gtest_list_tests "$@") || { echo "$listing" >&2; exit 1; }
mapfile -t names < <(awk '/^[^ ]/ { suite = ($1 ~ /\.$/) ? $1 : "" } /^  / && suite != "" { print suite $1 }' <<< "$listing")
# Tests the last runs did not time come first: a new test may well be a long one.
declare -A known=()
if [[ -f $times ]]; then
  while read -r name seconds; do known[$name]=$seconds; done < "$times"
fi
mapfile -t order < <(
  for name in "${names[@]}"; do echo "${known[$name]:-1e9} $name"; done | sort -s -k1,1gr | cut -d' ' -f2)

cores=$(nproc)
workers=${HINAREKOTA_E2E_WORKERS:-$((cores < 2 ? 2 : cores > 6 ? 6 : cores))}
[[ $workers =~ ^[1-9][0-9]*$ ]] || { echo "HINAREKOTA_E2E_WORKERS must be a number of workers, not '$workers'" >&2; exit 2; }
(( workers > ${#order[@]} )) && workers=${#order[@]}

source scripts/wine-desktop.sh
rm -rf "$work"
mkdir -p "$work"
make_japanese_locale
export HINAREKOTA_EXE=$exe HINAREKOTA_TEST_VOICE=$voice HINAREKOTA_E2E_WORK=$work

# ---- The queue ----------------------------------------------------------------------------------
# The index of the next test to take, in a file that the workers change under a lock.
echo 0 > "$work/queue"
# Sets `taken` to the next test's name; false when none is left.
take_test() {
  local i
  {
    flock 8
    i=$(< "$work/queue")
    echo $((i + 1)) > "$work/queue"
  } 8> "$work/queue.lock"
  ((i < ${#order[@]})) || return 1
  taken=${order[i]}
}

# ---- A worker -----------------------------------------------------------------------------------
# Runs in a subshell of its own: starts its desktop, then takes tests until the queue is empty.
# Each result is a line "STATUS SECONDS NAME" in worker-N/results, STATUS one of passed, failed,
# skipped. A worker ignores Ctrl-C's INT and its tests inherit that: the run's end comes to it as a
# TERM from the main script, which ends the running test and the worker, and the EXIT trap stops
# its servers, with TERM ignored so that nothing cuts that short.
run_worker() {
  local k=$1 dir=$work/worker-$1 status start seconds result folder
  shift
  test_pid=""
  mkdir -p "$dir"
  : > "$dir/results"
  trap '' INT
  trap 'exit 143' TERM
  if ! start_wine_desktop "$dir" >> "$dir/log" 2>&1; then
    echo "worker $k: its desktop did not start ($dir/log):"
    tail -20 "$dir/log"
    exit 1
  fi
  trap 'trap "" TERM; [[ -n ${test_pid:-} ]] && kill "$test_pid" 2>/dev/null; stop_wine_desktop' EXIT
  while take_test; do
    echo "==== $taken" >> "$dir/log"
    start=$EPOCHREALTIME
    # In the background, so that a TERM is taken at once and not when the test ends.
    "$tests" "$@" --gtest_filter="$taken" > "$dir/test.log" 2>&1 &
    test_pid=$!
    status=0
    wait "$test_pid" || status=$?
    test_pid=""
    seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
    cat "$dir/test.log" >> "$dir/log"
    if ((status == 0)) && grep -qF "[  SKIPPED ] $taken (" "$dir/test.log"; then
      result=skipped
    elif ((status == 0)) && grep -qF "[       OK ] $taken (" "$dir/test.log"; then
      result=passed
    else
      result=failed
      # Beside the test's own folders (named as test_work_dir names them), which it keeps.
      folder=$work/${taken//\//_}
      mkdir -p "$folder"
      cp "$dir/test.log" "$folder/output.log"
    fi
    echo "$result $seconds $taken" >> "$dir/results"
    printf '%-8s %s (%s s, worker %d)\n' "$result" "$taken" "$seconds" "$k"
  done
  rm -f "$dir/test.log"
}

# ---- The run ------------------------------------------------------------------------------------
started=$SECONDS
echo "== ${#order[@]} end-to-end tests on $workers workers in $work"
worker_pids=()
interrupted=0
# On Ctrl-C or a TERM no test is taken any more, and the workers end theirs.
trap 'interrupted=1; echo "${#order[@]}" > "$work/queue"; kill -TERM "${worker_pids[@]}" 2>/dev/null || true' INT TERM
for k in $(seq 1 "$workers"); do
  run_worker "$k" "$@" &
  worker_pids+=($!)
done
# A trap ends a wait early: wait again until every worker has stopped its servers.
for pid in "${worker_pids[@]}"; do
  while kill -0 "$pid" 2>/dev/null; do wait "$pid" || true; done
done
trap - INT TERM

# ---- The results --------------------------------------------------------------------------------
cat "$work"/worker-*/results 2>/dev/null > "$work/results" || true
run=$(wc -l < "$work/results")
passed=$(grep -c '^passed ' "$work/results" || true)
skipped=$(grep -c '^skipped ' "$work/results" || true)
mapfile -t failed < <(awk '$1 == "failed" { print $3 }' "$work/results")
for name in "${failed[@]}"; do
  echo
  echo "==== FAILED: $name (its folders: $work/${name//\//_})"
  cat "$work/${name//\//_}/output.log"
done

# The times of the tests passed replace those the file held for them (a test that failed or was
# skipped may have ended early or late).
if ((run > 0)); then
  mkdir -p "$(dirname "$times")"
  { awk '$1 == "passed" { print $3, $2 }' "$work/results"; if [[ -f $times ]]; then cat "$times"; fi; } | awk '!seen[$1]++' | sort > "$times.new"
  mv "$times.new" "$times"
fi
# A worker's Wine prefix (most of a gigabyte) is kept only when one of its tests failed.
if [[ -z ${HINAREKOTA_E2E_KEEP:-} ]]; then
  for dir in "$work"/worker-*; do
    grep -q '^failed ' "$dir/results" 2>/dev/null || rm -rf "$dir/wineprefix"
  done
fi

elapsed=$((SECONDS - started))
not_run=$((${#order[@]} - run))
echo
echo "== end-to-end: $run tests run in $((elapsed / 60)) min $((elapsed % 60)) s on $workers workers:" \
  "$passed passed, ${#failed[@]} failed, $skipped skipped$( ((not_run > 0)) && echo ", $not_run not run")"
((${#failed[@]} == 0)) || echo "failed: ${failed[*]}"
[[ -f $work/main-window.png ]] && echo "A picture of the main window: $work/main-window.png"
((interrupted == 0)) || exit 130
((${#failed[@]} == 0 && not_run == 0))
