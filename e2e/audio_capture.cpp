/*
 * Turns recordings of the program's playback into the list of verses heard. A caller picks a path
 * from capture_files, has read_capture fill a CapturedSound, and passes that to sounds_in, which
 * cuts the samples into loud stretches and names each by its tone. Nothing is kept between calls
 * and a file is read whole each time, so a test can poll a recording until it holds enough.
 */
#include "audio_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "support/voice_tones.h"

enum { VOICE_RATE = VOICE_TONE_RATE };

std::vector<fs::path> capture_files(const fs::path& audio_dir)
{
    // Sorted by the number after the 12 characters of "capture.wav.", since directory iteration
    // has no set order; the bare name counts as 0.
    std::vector<std::pair<int, fs::path>> numbered;
    for (const fs::directory_entry& entry : fs::directory_iterator(audio_dir)) {
        std::string name = entry.path().filename().string();
        if (name == "capture.wav") numbered.push_back({0, entry.path()});
        else if (name.rfind("capture.wav.", 0) == 0) numbered.push_back({atoi(name.c_str() + 12), entry.path()});
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<fs::path> files;
    for (auto& n : numbered) files.push_back(n.second);
    return files;
}

static uint32_t u32(const std::string& b, size_t at)
{
    // Without the uint8_t casts, bytes from 0x80 up would sign-extend and spoil the higher bits.
    return (uint8_t)b[at] | (uint8_t)b[at + 1] << 8 | (uint8_t)b[at + 2] << 16 | (uint32_t)(uint8_t)b[at + 3] << 24;
}
static uint16_t u16(const std::string& b, size_t at) { return (uint16_t)((uint8_t)b[at] | (uint8_t)b[at + 1] << 8); }

bool read_capture(const fs::path& path, CapturedSound* sound)
{
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    size_t at = 12;
    bool have_format = false;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = u32(b, at + 4);
        if (id == "fmt " && at + 8 + 16 <= b.size()) {
            // Offsets count from the chunk's id, so the 8-byte chunk header is included: channels
            // are at 2 + 8 = 10.
            sound->channels = u16(b, at + 10);
            sound->sample_rate = (int)u32(b, at + 12);
            sound->bits = u16(b, at + 22);
            have_format = true;
        }
        if (id == "data") {
            // The data run to the end of the file: the size in the header may still be the one
            // written when the device was opened.
            size_t start = at + 8, count = (b.size() - start) / 2;
            sound->samples.resize(count);
            for (size_t i = 0; i < count; i++) sound->samples[i] = (int16_t)u16(b, start + 2 * i);
            break;
        }
        // RIFF pads odd chunks to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return have_format && sound->bits == 16;
}

std::string describe(const Verse& verse)
{
    return "card " + std::to_string(verse.card) + " half " + std::to_string(verse.half);
}

void PrintTo(const Verse& verse, std::ostream* out) { *out << describe(verse); }

std::string describe(const std::vector<Sound>& sounds)
{
    std::string text;
    for (const Sound& s : sounds) text += (text.empty() ? "" : ", ") + describe(s.verse);
    return text.empty() ? "silence" : text;
}

std::vector<Sound> sounds_in(const CapturedSound& sound)
{
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sample_rate, VOICE_RATE);
    std::vector<Sound> sounds;
    const std::vector<int16_t>& x = sound.samples;
    for (const LoudRun& run : loud_runs(x.data(), x.size(), VOICE_RATE / 10)) {
        int index = strongest_clip_tone(&x[(size_t)run.first_loud], (size_t)(run.last_loud - run.first_loud + 1));
        // Inverts index = 2 x card + half - 1: index 10, the 500 Hz tone, gives card 5, half 1.
        sounds.push_back({run.first_loud, run.last_loud, {index / 2, index % 2 + 1}});
    }
    return sounds;
}
