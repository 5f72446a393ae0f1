# Sourced by the scripts that drive the Windows program under Wine from a native harness
# (benchmarks, the soak test):
#   build_programs LOG NATIVE_TARGET... -- WINDOWS_TARGET...
# builds the MinGW libraries once (first: the windows preset's configure looks for them),
# configures the native and windows presets when needed and builds the targets with at most two
# jobs (the machines are shared); on a failure it prints LOG and ends the script.
build_programs() {
  local log=$1 side=native target preset
  shift
  local native=() windows=()
  for target in "$@"; do
    if [[ $target == -- ]]; then side=windows
    elif [[ $side == native ]]; then native+=("$target")
    else windows+=("$target"); fi
  done
  mkdir -p build
  bash scripts/build-mingw-deps.sh
  for preset in native windows; do
    if [[ ! -f build/$preset/CMakeCache.txt ]]; then
      cmake --preset "$preset" > "build/configure-$preset.log" 2>&1 || { cat "build/configure-$preset.log"; exit 1; }
    fi
  done
  local jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
  { cmake --build --preset native -j"$jobs" --target "${native[@]}" &&
    cmake --build --preset windows -j"$jobs" --target "${windows[@]}"; } > "$log" 2>&1 || { cat "$log"; exit 1; }
}
