// The sound the program played, as the ALSA file plugin captured it: one WAV file per opening of
// the wave device (capture.wav, capture.wav.0001, ...). While the device is open the file grows
// (silence is written while nothing plays) and its header is not final yet, so the samples are
// taken from after the header up to the end of the file, whatever the header says.
//
// The program keeps the device open and idle between the steps, so one file may hold many steps
// with silence between them, and a try or a chime that opens the device again starts a new one.
// The tests therefore read the capture as one stream, the files one after the other, and find a
// press's sounds after a mark: the frames captured before the press.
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

// A place in the capture stream: the frames of every file so far, in the order the device was
// opened. Taken before a press, it lies before everything the press plays.
struct CaptureMark {
    int64_t frame = 0;
};
// The frames captured so far.
CaptureMark capture_mark(const fs::path& audio_dir);
// Where the n-th capture file (0: capture.wav) begins: the frames of the files before it (of as
// many as there are).
CaptureMark file_mark(const fs::path& audio_dir, size_t n);
// The frames captured so far in a capture file (0 when it is not, or not yet, a WAV file).
int64_t capture_frames(const fs::path& path);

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
    size_t file = 0;     // the capture file it is in (0: capture.wav), for capture_after()
};
std::vector<Sound> sounds_in(const CapturedSound& sound);

// The capture after a mark: the samples of every file from the mark to the end, one file after
// the other, in the format of the first (channels 0 when the formats differ, which sounds_in()
// refuses), and the sounds that begin after the mark, each found in its own file (a sound never
// runs on into the next opening of the device). Frames are counted from the mark, so the sounds
// index the samples.
struct CaptureAfter {
    CapturedSound sound;
    std::vector<Sound> sounds;
};
CaptureAfter capture_after(const fs::path& audio_dir, CaptureMark mark);

// The verses of the sounds in order, as "card 0 half 2, card 5 half 1", for messages.
std::string describe(const std::vector<Sound>& sounds);
