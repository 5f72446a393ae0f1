// Telling the generated test voice's clips apart by their tones, and finding the runs of sound
// in what was played. Standard library only, so that the unit tests and the end-to-end tests
// (which read the sound a separate program played) share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Every clip of the test voice is 22.05 kHz mono; clip index 2 x card + half - 1 sounds at
// 400 + 10 x index Hz.
enum { VOICE_TONE_RATE = 22050, VOICE_TONE_CLIPS = 202, VOICE_LOUD_LEVEL = 327 };

// The index of the clip whose tone is strongest in the samples; -1 for no samples.
int strongest_clip_tone(const int16_t* samples, size_t count);

// A run of sound: loud samples (level >= 327, the program's default threshold) with no silence
// of `min_gap` samples or more between them.
struct LoudRun {
    int64_t first_loud;  // index of the first loud sample
    int64_t last_loud;   // index of the last loud sample
};
std::vector<LoudRun> loud_runs(const int16_t* samples, size_t count, int64_t min_gap);
