// The program's tunable values, one per key of config.txt, with their defaults.
#pragma once

#include <cstdint>
#include <string>

struct Settings {
    double threshold = 0.01;         // THRESHOLD: silence threshold, fraction of full scale
    double simonoku_fadeout = 0.2;   // SIMONOKU_FADEOUT: seconds
    double kaminoku_fadein = 0.1;    // KAMINOKU_FADEIN: seconds
    double ma_simonoku = 1.0;        // MA_SIMONOKU: pause after the lower verse, seconds
    double button_to_read = 0.5;     // BUTTON_TO_READ: seconds from press to playback
    // LEAD_IN_SILENCE: seconds of silence played in front of the first verse of every playback
    // (a wireless speaker that wakes on the first samples loses only silence); 0 or less plays
    // none, more than 2.0 plays 2.0 (lead_in_frames).
    double lead_in_silence = 0.0;
    char default_yomite[128] = "";   // DEFAULT_YOMITE: voice folder name without '@'
    int32_t default_autoread = 4000;      // DEFAULT_AUTOREAD: milliseconds between steps
    int32_t default_fudaset_index = 0;    // DEFAULT_FUDASET_INDEX
    // Match practice; each off by default.
    int32_t karafuda = 0;              // KARAFUDA: cards from outside the active set read among it
    int32_t karafuda_tomofuda = 0;     // KARAFUDA_TOMOFUDA: 1 draws the karafuda from the set's tomofuda first
    double anki_minutes = 15.0;        // ANKI_MINUTES: the memorisation time before a match
    double anki_signal_minutes = 2.0;  // ANKI_SIGNAL_MINUTES: its chime this long before the end
    int32_t joka_repeat = 0;           // JOKA_REPEAT: 1 reads the prelude's lower verse twice
    int32_t beginner_reading = 0;      // BEGINNER_READING: 1 reads each card whole, upper verse first
    // MAIN_WINDOW: where the main window was left, "left,top,width,height,maximised"; "" opens it
    // where its template puts it. Read when the window opens, written when the program ends.
    std::string main_window;
};

extern Settings g_settings;

// Puts every setting back to its default (start-up state; tests).
void reset_settings();

// Reads a decimal integer the lenient way of the program's text files, as atoi does: leading
// white space, an optional sign, then digits up to the first other character. Values beyond
// the 32-bit range stop at INT32_MIN or INT32_MAX. Without digits the result is 0 and *end (when
// given) is text itself; otherwise *end is the first character after the digits.
int32_t parse_lenient_int(const char* text, const char** end = nullptr);

// Reads a real number as atof does. A result that is not finite (an overflow such as 1e999,
// "inf", "nan") counts as no number, so that no file can put one into a setting or a table.
// Without a number the result is 0.0 and *end (when given) is text itself; otherwise *end is
// the first character after the number.
double parse_lenient_real(const char* text, const char** end = nullptr);
