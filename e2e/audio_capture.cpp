#include "audio_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "support/voice_tones.h"

enum { VOICE_RATE = VOICE_TONE_RATE };

static std::vector<Sound> sounds_from(const CapturedSound& sound, int64_t from);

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

// Where the samples of the WAV file in the bytes begin, and its format; false when the bytes
// hold no RIFF WAVE header up to its data chunk.
static bool wav_layout(const std::string& b, size_t* data_start, CapturedSound* format)
{
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    size_t at = 12;
    bool have_format = false;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = u32(b, at + 4);
        if (id == "fmt " && at + 8 + 16 <= b.size()) {
            format->channels = u16(b, at + 10);
            format->sample_rate = (int)u32(b, at + 12);
            format->bits = u16(b, at + 22);
            have_format = true;
        }
        // The data run to the end of the file: the size in the header may still be the one
        // written when the device was opened.
        if (id == "data") {
            *data_start = at + 8;
            return have_format;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

bool read_capture(const fs::path& path, CapturedSound* sound)
{
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    if (!wav_layout(b, &start, sound)) return false;
    size_t count = (b.size() - start) / 2;
    sound->samples.resize(count);
    for (size_t i = 0; i < count; i++) sound->samples[i] = (int16_t)u16(b, start + 2 * i);
    return sound->bits == 16;
}

int64_t capture_frames(const fs::path& path)
{
    // The header is at the file's start; only the file's size tells how far the data runs.
    std::ifstream in(path, std::ios::binary);
    std::string head(4096, '\0');
    in.read(&head[0], (std::streamsize)head.size());
    head.resize((size_t)in.gcount());
    size_t start = 0;
    CapturedSound format;
    std::error_code error;
    uintmax_t size = fs::file_size(path, error);
    if (error || !wav_layout(head, &start, &format) || format.channels <= 0 || size < start) return 0;
    return (int64_t)((size - start) / (2 * (uintmax_t)format.channels));
}

CaptureMark capture_mark(const fs::path& audio_dir)
{
    CaptureMark mark;
    for (const fs::path& file : capture_files(audio_dir)) mark.frame += capture_frames(file);
    return mark;
}

CaptureMark file_mark(const fs::path& audio_dir, size_t n)
{
    std::vector<fs::path> files = capture_files(audio_dir);
    CaptureMark mark;
    for (size_t i = 0; i < n && i < files.size(); i++) mark.frame += capture_frames(files[i]);
    return mark;
}

CaptureAfter capture_after(const fs::path& audio_dir, CaptureMark mark)
{
    CaptureAfter after;
    CapturedSound& stream = after.sound;
    int64_t file_start = 0;
    std::vector<fs::path> files = capture_files(audio_dir);
    for (size_t n = 0; n < files.size(); n++) {
        const fs::path& file = files[n];
        // The files before the mark are only counted.
        int64_t frames = capture_frames(file);
        if (file_start + frames <= mark.frame) {
            file_start += frames;
            continue;
        }
        CapturedSound sound;
        if (!read_capture(file, &sound) || sound.channels <= 0) break;
        frames = (int64_t)sound.samples.size() / sound.channels;
        if (stream.channels == 0 && stream.samples.empty()) {
            stream.channels = sound.channels;
            stream.sample_rate = sound.sample_rate;
            stream.bits = sound.bits;
        } else if (stream.channels != sound.channels || stream.sample_rate != sound.sample_rate) {
            stream.channels = 0;
        }
        // The frames of the file from the mark on, and its sounds that begin there.
        int64_t skip = std::max<int64_t>(mark.frame - file_start, 0);
        stream.samples.insert(stream.samples.end(), sound.samples.begin() + (std::ptrdiff_t)(skip * sound.channels),
                              sound.samples.begin() + (std::ptrdiff_t)(frames * sound.channels));
        for (Sound s : sounds_from(sound, skip)) {
            s.file = n;
            s.first_loud += file_start - mark.frame;
            s.last_loud += file_start - mark.frame;
            after.sounds.push_back(s);
        }
        file_start += frames;
    }
    return after;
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

// The sounds that begin at the frame `from` or later. Only their tones are looked for: a
// capture of a whole game holds hundreds of verses.
static std::vector<Sound> sounds_from(const CapturedSound& sound, int64_t from)
{
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sample_rate, VOICE_RATE);
    std::vector<Sound> sounds;
    const std::vector<int16_t>& x = sound.samples;
    for (const LoudRun& run : loud_runs(x.data(), x.size(), VOICE_RATE / 10)) {
        if (run.first_loud < from) continue;
        int index = strongest_clip_tone(&x[(size_t)run.first_loud], (size_t)(run.last_loud - run.first_loud + 1));
        sounds.push_back({run.first_loud, run.last_loud, {index / 2, index % 2 + 1}});
    }
    return sounds;
}

std::vector<Sound> sounds_in(const CapturedSound& sound) { return sounds_from(sound, 0); }
