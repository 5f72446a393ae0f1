# Sourced by the scripts that run the Windows program on a desktop of its own:
#   start_wine_desktop WORK [RATE]
#       makes a fresh Wine prefix WORK/wineprefix (Japanese fonts, see make-wine-prefix.sh),
#       starts Xvfb on a free display and a sound server that plays in real time into nothing
#       (and records silence in real time, which a test's microphone file replaces),
#       exports WINEPREFIX, DISPLAY and JACK_DEFAULT_SERVER, and arranges that Wine, the sound
#       server and Xvfb are stopped when the script exits, however it ends. With RATE "none"
#       no sound server is started and the sound goes to ALSA's null device.
# Also makes sure the Japanese locale the program's users have exists (make_japanese_locale).
# Each call in a shell of its own (a subshell each) makes a desktop of its own: its prefix,
# display and sound server are that shell's, and its EXIT trap stops them.
#
# The sound: the tests capture what the program plays with ALSA's file plugin. Its slave must
# take the samples at the pace of a real device: Wine fills an ALSA device that takes
# everything at once (the "null" device) as fast as it can and pads it with silence whenever
# the program's buffers are a moment late, which would put gaps into the captured sound. So
# the slave is a JACK client of a server with the "dummy" driver, which runs on its own clock
# at RATE samples per second (default 22050, the test voice's rate).
#
# A server is a desktop's own: programs on several desktops sharing one server held each other
# up, since the server stalls on the client of a program killed at the end of a test, and the
# other programs' openings of the device wait for it. JACK runs at most eight servers on a
# machine (its registry in /dev/shm is the machine's), and servers that start at the same moment
# spoil each other's start: the starts are made one at a time, under a lock of the user's.

start_wine_desktop() {
  local work=$1 rate=${2:-22050} here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  make_japanese_locale

  mkdir -p "$work"
  export WINEPREFIX=$work/wineprefix
  rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
  bash "$here/make-wine-prefix.sh" "$WINEPREFIX" || return 1

  wine_desktop_prefix=$WINEPREFIX
  wine_desktop_xvfb=""
  wine_desktop_jackd=""
  trap stop_wine_desktop EXIT

  unset JACK_DEFAULT_SERVER
  [[ $rate == none ]] || start_sound_server "$work" "$rate" || return 1

  # Xvfb picks a free display and writes its number to the descriptor given.
  local display_file=$work/display
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>"$work/xvfb.log" &
  wine_desktop_xvfb=$!
  for _ in $(seq 1 100); do
    [[ -s "$display_file" ]] && break
    kill -0 "$wine_desktop_xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; return 1; }
    sleep 0.1
  done
  [[ -s "$display_file" ]] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n1 "$display_file")
  # A sound server would take the sound away from the captured ALSA device.
  unset XDG_RUNTIME_DIR PULSE_SERVER || true
}

# The desktop's sound server, its log WORK/jackd.log.
start_sound_server() {
  local work=$1 rate=$2 lock started=0
  # No device reservation through D-Bus: there is no session bus and no device. The name is the
  # shell's own (BASHPID: a subshell shares $$ with its parent).
  export JACK_NO_AUDIO_RESERVATION=1 JACK_DEFAULT_SERVER=hinarekota-$BASHPID
  exec {lock}> "${TMPDIR:-/tmp}/hinarekota-jackd-$(id -u).lock"
  flock "$lock"
  jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy --rate "$rate" --period 256 \
    --playback 1 --capture 1 > "$work/jackd.log" 2>&1 < /dev/null {lock}>&- &
  wine_desktop_jackd=$!
  # Its tries to connect before the server is up print errors: only the server's own log counts.
  jack_wait --wait --timeout 20 > /dev/null 2>&1 {lock}>&- || started=$?
  exec {lock}>&-
  if ((started != 0)); then
    grep -q "Too many servers" "$work/jackd.log" &&
      echo "JACK runs at most eight sound servers on a machine, and that many run already" >&2
    cat "$work/jackd.log" >&2
    return 1
  fi
}

# Makes the Japanese locale when the system lacks it. Scripts that start several desktops at once
# call it once before them, so that only one process writes the locale archive.
make_japanese_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    local sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  fi
}

stop_wine_desktop() {
  # Only this desktop's Wine, not that of a prefix the environment named before.
  if [[ -n "${wine_desktop_prefix:-}" ]]; then
    WINEPREFIX=$wine_desktop_prefix WINEDEBUG=-all wineserver -k 2>/dev/null || true
  fi
  if [[ -n "${wine_desktop_jackd:-}" ]]; then
    kill "$wine_desktop_jackd" 2>/dev/null || true
    wait "$wine_desktop_jackd" 2>/dev/null || true
  fi
  if [[ -n "${wine_desktop_xvfb:-}" ]]; then
    kill "$wine_desktop_xvfb" 2>/dev/null || true
    wait "$wine_desktop_xvfb" 2>/dev/null || true
  fi
}
