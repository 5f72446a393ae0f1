# Sourced by the scripts that run the Windows program on a desktop of its own:
#   start_wine_desktop WORK [RATE]
#       makes a fresh Wine prefix WORK/wineprefix (Japanese fonts, see make-wine-prefix.sh),
#       starts Xvfb on a free display and a sound server that plays in real time into nothing
#       (and records silence in real time, which a test's microphone file replaces),
#       exports WINEPREFIX, DISPLAY and JACK_DEFAULT_SERVER, and arranges that Wine, the sound
#       server and Xvfb are stopped when the script exits, however it ends. With RATE "none"
#       no sound server is started and the sound goes to ALSA's null device; with RATE "shared"
#       the desktop uses the server that start_sound_server started before, in this shell or in
#       the shell that started this one.
#   start_sound_server WORK [RATE]
#       only the sound server (its log WORK/jackd.log), exported as JACK_DEFAULT_SERVER and
#       stopped when the script exits, for several desktops to share.
# Also makes sure the Japanese locale the program's users have exists (make_japanese_locale).
# Each call of start_wine_desktop in a shell of its own (a subshell each) makes a desktop of its
# own: its prefix and display are that shell's, and its EXIT trap stops them.
#
# The sound: the tests capture what the program plays with ALSA's file plugin. Its slave must
# take the samples at the pace of a real device: Wine fills an ALSA device that takes
# everything at once (the "null" device) as fast as it can and pads it with silence whenever
# the program's buffers are a moment late, which would put gaps into the captured sound. So
# the slave is a JACK client of a server with the "dummy" driver, which runs on its own clock
# at RATE samples per second (default 22050, the test voice's rate). Every client of the server
# is paced alone (each program's client has its own buffer), so programs on several desktops can
# share one server; and they have to beyond a few desktops, since JACK allows at most eight
# servers on a machine, and servers starting at the same moment fail to start.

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

  case $rate in
  none) unset JACK_DEFAULT_SERVER ;;
  shared) [[ -n ${JACK_DEFAULT_SERVER:-} ]] || { echo "no sound server to share: call start_sound_server first" >&2; return 1; } ;;
  *) start_sound_server "$work" "$rate" || return 1 ;;
  esac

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

start_sound_server() {
  local work=$1 rate=${2:-22050}
  mkdir -p "$work"
  wine_desktop_jackd=""
  trap stop_wine_desktop EXIT
  # No device reservation through D-Bus: there is no session bus and no device. The name is the
  # shell's own (BASHPID: a subshell shares $$ with its parent).
  export JACK_NO_AUDIO_RESERVATION=1 JACK_DEFAULT_SERVER=hinarekota-$BASHPID
  jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy --rate "$rate" --period 256 \
    --playback 1 --capture 1 > "$work/jackd.log" 2>&1 < /dev/null &
  wine_desktop_jackd=$!
  # Its tries to connect before the server is up print errors: only the server's own log counts.
  jack_wait --wait --timeout 20 > /dev/null 2>&1 || { cat "$work/jackd.log" >&2; return 1; }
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
  # Only this desktop's Wine: a shell that started only a sound server has no prefix of its own.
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
