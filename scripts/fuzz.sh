#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer and the address and undefined-behaviour
# sanitizers) and runs them, FUZZ_JOBS at once (default 2; each target runs on one processor);
# fails when any of them finds a crash, a leak, a time-out or a broken invariant. Each target's
# lines are printed in turn once all have ended.
#
#   scripts/fuzz.sh                 every target for 180 s
#   scripts/fuzz.sh smoke           every target for 20 s (the test script's stage)
#   scripts/fuzz.sh SECONDS [T...]  the targets named (all when none) for SECONDS each
#   scripts/fuzz.sh runs=N [T...]   the targets named for N executions each
#
# Everything lands in build/fuzz: the libraries (deps), the build (cmake), the seeds made by
# fuzz/make-corpus.sh (seeds), the inputs each run adds (corpus/<target>, kept across runs), the
# inputs that failed (findings/<target>) and one log per run (logs/<target>-<limit>.log).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
limit=${1:-180}
[[ "$limit" == smoke ]] && limit=20
shift || true
if [[ ! "$limit" =~ ^([0-9]+|runs=[0-9]+)$ ]]; then
  echo "usage: scripts/fuzz.sh [smoke | SECONDS | runs=N] [TARGET...]" >&2
  exit 2
fi

bash scripts/install-packages.sh
dir=build/fuzz
bash scripts/build-fuzz-deps.sh "$root/$dir/deps"

mkdir -p "$dir/logs"
cmake -S fuzz -B "$dir/cmake" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DFUZZ_DEPS="$root/$dir/deps" > "$dir/logs/configure.log" 2>&1 || { cat "$dir/logs/configure.log"; exit 1; }
# Two jobs unless told otherwise: the machines that run this are often shared.
nice cmake --build "$dir/cmake" -j"${FUZZ_JOBS:-2}"

if [[ ! -f "$dir/seeds/.done" || fuzz/make-corpus.sh -nt "$dir/seeds/.done" ]]; then
  bash fuzz/make-corpus.sh "$root/$dir/seeds" > "$dir/logs/seeds.log" 2>&1 || { cat "$dir/logs/seeds.log"; exit 1; }
  touch "$dir/seeds/.done"
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=($(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//'))
fi

# The longest input each target is given: a few pages of OGG, a few seconds of a small WAV file,
# texts longer than their line limits; kimariji text comes from one line of config.txt (at most
# 1000 characters), yomilist.txt holds 100 records of 5 bytes.
max_len() {
  case $1 in
    ogg_fuzz | wav_fuzz | take_wav_fuzz) echo 16384 ;;
    config_fuzz | save_setting_fuzz | adjustments_fuzz) echo 8192 ;;
    *) echo 1024 ;;
  esac
}

# A quarantine of 16 MB still holds every block an input frees while the input runs, and spares
# the system the page faults of the default 256 MB: config_fuzz runs about twice as fast.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
log_of() { echo "$dir/logs/$1-${limit/=/}.log"; }
# Runs one target in a subshell of its own; its exit status goes to logs/<target>.status. A TERM
# (from the end of the script on Ctrl-C) ends the target.
run_target() {
  local target=$1 stop status=0 pid=""
  trap 'kill "$pid" 2>/dev/null; exit 143' TERM
  mkdir -p "$dir/corpus/$target" "$dir/findings/$target"
  if [[ "$limit" == runs=* ]]; then stop=(-runs="${limit#runs=}"); else stop=(-max_total_time="$limit"); fi
  nice "$dir/cmake/$target" "${stop[@]}" -timeout=10 -max_len="$(max_len "$target")" -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$target/" "$dir/corpus/$target" "$dir/seeds/$target" > "$(log_of "$target")" 2>&1 &
  pid=$!
  wait "$pid" || status=$?
  echo "$status" > "$dir/logs/$target.status"
}

at_once=${FUZZ_JOBS:-2}
echo "== ${#targets[@]} targets (${limit}), $at_once at once"
trap 'kill $(jobs -p) 2>/dev/null; wait; exit 130' INT TERM
running=0
for target in "${targets[@]}"; do
  rm -f "$dir/logs/$target.status"
  if ((running >= at_once)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait
trap - INT TERM

failed=()
for target in "${targets[@]}"; do
  log=$(log_of "$target")
  status=$(cat "$dir/logs/$target.status" 2>/dev/null || echo "none")
  echo "== $target (${limit})"
  # The last status line: executions, coverage (cov) and features (ft).
  grep -E '^#[0-9]+' "$log" | tail -1 || true
  grep -E 'stat::(number_of_executed_units|average_exec_per_sec)' "$log" || true
  if [[ $status != 0 ]]; then
    echo "$target failed (exit $status); the input is in $dir/findings/$target, the log in $log:"
    grep -E -A40 '^==[0-9]+==ERROR|runtime error|invariant broken|ERROR: libFuzzer' "$log" | head -60 || tail -40 "$log"
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "fuzzing: no crash, leak or time-out in ${#targets[@]} targets"
