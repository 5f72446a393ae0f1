// The memorisation time before a match (暗記時間): a countdown of ANKI_MINUTES in the window title,
// with a chime when ANKI_SIGNAL_MINUTES are left (the players may practise their swings) and
// again at the end. Under auto-read the first step starts by itself once the time is over.
#pragma once

#include <cstdint>
#include <vector>

// The chime's sample rate: it plays as 16-bit mono, whatever format the voice has.
enum { CHIME_RATE = 22050 };

// The menu command: starts the countdown; during one, asks whether to stop it. Refused while an
// export runs, the studio is open or a step reads; a length the program cannot count down is
// reported.
void memorisation_command();
// The countdown's timer of the main window expired: shows the time left, sounds a chime that is
// due, or starts the first step at the end under auto-read.
void memorisation_timer_tick();
// Whether the countdown runs (the title shows the time left).
bool memorisation_counting();
// The stop question, owned by the main window (a press during the countdown): Yes stops the
// countdown, No leaves it running. Shown once at a time.
void ask_to_stop_memorisation();
// The game starts now (a press outside the countdown): a chime or a start still waiting from a
// countdown just over is forgotten.
void forget_memorisation_leftovers();
// The chime's end-of-buffer notice came and the device is closed: a chime still waiting plays
// now, or the first step starts (auto-read at the end).
void memorisation_chime_over();
// Stops the countdown with whatever it still had to do (a chime playing or waiting, the start of
// the first step) and restores the title. Also at the end of the program.
void stop_memorisation();

// The chime, 16-bit mono PCM at CHIME_RATE: made once by the program, it needs no file.
const std::vector<uint8_t>& memorisation_chime();

// Start-up state (tests).
void reset_memorisation_timer();
