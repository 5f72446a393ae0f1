// The program's tunable values, one per key of config.txt, with their defaults.
#pragma once

#include <cstdint>

struct Settings {
    double threshold = 0.01;         // THRESHOLD: silence threshold, fraction of full scale
    double simonoku_fadeout = 0.2;   // SIMONOKU_FADEOUT: seconds
    double kaminoku_fadein = 0.1;    // KAMINOKU_FADEIN: seconds
    double ma_simonoku = 1.0;        // MA_SIMONOKU: pause after the lower verse, seconds
    double button_to_read = 0.5;     // BUTTON_TO_READ: seconds from press to playback
    char default_yomite[128] = "";   // DEFAULT_YOMITE: voice folder name without '@'
    int32_t default_autoread = 4000;      // DEFAULT_AUTOREAD: milliseconds between steps
    int32_t default_fudaset_index = 0;    // DEFAULT_FUDASET_INDEX
};

extern Settings g_settings;

// Puts every setting back to its default (start-up state; tests).
void reset_settings();
