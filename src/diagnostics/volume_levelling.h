// Evening out the loudness of a voice: every recording the reading plays is measured, and each
// card half's volume value is set so that it plays at the voice's median loudness. The voice as
// a whole keeps its level; a recording made louder or softer than the others no longer stands out.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/loudness.h"
#include "base/current_voice.h"
#include "settings/adjustments.h"

enum {
    LEVELLING_CLIPS = 201,  // the prelude's lower verse and both halves of every card
    LEVELLING_LIMIT = 24,   // dB either way: the volume window's range
};

// One entry of the volume table and what the reading decodes for it.
struct LevellingClip {
    int32_t card = 0;
    int kaminoku = 0;
    // The recordings, in the order they are played: the prelude's upper verse goes in front of
    // its lower verse when the voice has it. Empty when the path does not fit.
    std::vector<std::string> paths;
    std::string name;  // the file the report names (the lower verse's, for the prelude)
    Loudness loudness;
};

struct LevellingRun {
    int32_t yomite = -1;  // the voice measured
    std::vector<LevellingClip> clips;
};

// The clips of the voice (at that index of the voice list), in the order of the audio check: the
// prelude's lower verse, then the upper and lower verse of every card.
LevellingRun plan_levelling(int32_t yomite_index, const Voice& voice);
// Measures the clips (any thread: it reads and writes only the run), several at once on the
// machine's cores, calling progress with the count measured after each, one call at a time and
// the count rising by one each time. Looks at cancel before each clip: false when it stopped.
// Throws std::bad_alloc when memory ran out on any of its threads.
bool measure_levelling(LevellingRun* run, const std::atomic<bool>& cancel,
                       const std::function<void(int measured)>& progress);

// The outcome of a whole run, and its report in the audio check's plain-text form.
struct LevellingResult {
    int measured = 0;       // clips with a loudness; 0 leaves the table as it was
    double target = 0;      // the median of their loudness, LUFS
    AdjustmentTable table;  // the volume table with the new values
    std::string info;       // "-- 音量測定 --" and one entry per measured file
    std::string result;     // "-- 結果 --": the files skipped, the target, the extremes, the spread
};

// The new volume table from a finished run and the one in use: each measured clip's value is
// target - measured, rounded to 0.1 dB and limited to the volume window's range; every other
// value stays as it is.
LevellingResult level_volumes(const LevellingRun& run, const AdjustmentTable& volumes);
// The value a clip of the measured loudness gets for the target.
double levelled_value(double target, double lufs);
