// The sound the program played, as the ALSA file plugin captured it: one WAV file per opening of
// the wave device (capture.wav, capture.wav.0001, ...). While the device is open the file grows
// (silence is written while nothing plays) and its header is not final yet, so the samples are
// taken from after the header up to the end of the file, whatever the header says.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct CapturedSound {
    int channels = 0;
    int sample_rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;  // 16-bit samples, interleaved
};

// The capture files in the folder, in the order the device was opened.
std::vector<fs::path> capture_files(const fs::path& audio_dir);
// Reads a capture file; false when it is not (or not yet) a WAV file of 16-bit PCM.
bool read_capture(const fs::path& path, CapturedSound* sound);

// A clip of the test voice: card 0..100 and half 1 (upper verse) or 2 (lower verse). Every clip
// is a sine of 400 + 10 x (2 x card + half - 1) Hz.
struct Verse {
    int card;
    int half;
    bool operator==(const Verse& o) const { return card == o.card && half == o.half; }
};
std::string describe(const Verse& verse);
// For test failures: the verse as describe() gives it.
void PrintTo(const Verse& verse, std::ostream* out);
inline Verse upper_verse(int card) { return {card, 1}; }
inline Verse lower_verse(int card) { return {card, 2}; }

// A stretch of sound in mono 22.05 kHz: loud frames (level >= 327, the program's default
// threshold of 0.01 of full scale) with no silence of 0.1 s or more between them.
struct Sound {
    int64_t first_loud;  // frame index
    int64_t last_loud;   // frame index
    Verse verse;         // the clip whose tone it is
};
std::vector<Sound> sounds_in(const CapturedSound& sound);

// The verses of the sounds in order, as "card 0 half 2, card 5 half 1", for messages.
std::string describe(const std::vector<Sound>& sounds);
