// What the wave output is doing.
#pragma once

#include <cstdint>

enum PlaybackState : int32_t {
    Idle = 0,
    ReadingSimonoku = 2,
    ReadingKaminoku = 1,
    PreviewKaminoku = -1,
    PreviewSimonoku = -2,
    // The memorisation timer's chime plays (no verse: the clip buffers are not on the device).
    Chime = 3,
    // 試す of the reading settings window: a lower verse, the pause and an upper verse, from clips
    // of their own, with the settings in the window.
    Trying = 4,
    // もう一度: the upper verse of the card read last, from clips of their own.
    ReadingAgain = 5,
    // 試聴 of the studio: a take, prepared as the reading would prepare its recording.
    StudioTake = 6,
};

enum PlaybackMode : int32_t { Reading = 0, KaminokuOnly = 1, SimonokuOnly = 2 };

extern PlaybackState g_playback_state;
