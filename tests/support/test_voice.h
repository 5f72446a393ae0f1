// The generated test voice (scripts/make-test-voice.sh): 201 OGG clips of 22.05 kHz 16-bit mono,
// each a sine of its own frequency between silences, so that a test can tell which clip sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

enum { TEST_VOICE_RATE = 22050 };

// A clip of the voice: card 0..100, half 1 (kaminoku) or 2 (simonoku).
struct ClipId {
    int card;
    int half;
    bool operator==(const ClipId& o) const { return card == o.card && half == o.half; }
    bool operator!=(const ClipId& o) const { return !(*this == o); }
};
// For readable failures: "card 7 half 1", or "none".
std::string describe(const ClipId& clip);
// A list of clips as "[card 7 half 2] [card 3 half 1] ".
std::string describe(const std::vector<ClipId>& clips);

// The tone of a clip: 400 + 10 x (2 x card + half - 1) Hz.
double test_clip_frequency(int card, int half);

// Copies the test voice into the folder base_dir + "\\@" + name (prefix "tv"), with the
// prelude's upper verse (tv_000_1.ogg) when asked. Returns the voice folder's path.
std::string install_test_voice(const std::string& base_dir, const std::string& name = "test",
                               bool prelude_kaminoku = false);
// Installs the test voice beside the program (g_app_paths.base_dir) and makes it the active
// voice without the voice scan: YomiteNames {"test"}, index 0, prefix "tv".
void use_test_voice(bool prelude_kaminoku = false);

// The clip whose tone is strongest in 16-bit mono PCM at the voice's rate; {-1, -1} for empty
// input.
ClipId identify_clip(const uint8_t* pcm, size_t bytes);

// A run of sound: loud frames with no silence of min_gap or more between them.
struct LoudSegment {
    int64_t first_loud;  // frame index of the first loud frame
    int64_t last_loud;   // frame index of the last loud frame
    ClipId clip;         // the tone between them
};
// The runs of sound in 16-bit mono PCM at the voice's rate (loud: level >= 327, the default
// threshold), in order.
std::vector<LoudSegment> loud_segments(const Bytes& pcm, double min_gap_seconds = 0.1);
// The clip of each segment, in order.
std::vector<ClipId> clips_of(const std::vector<LoudSegment>& segments);
