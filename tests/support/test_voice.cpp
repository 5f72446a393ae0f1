/*
 * Puts copies of the generated test voice into a program folder, and tells from played PCM which
 * of its clips sounded. Clips are known by pitch: the strongest tone gives a clip index, and the
 * index gives back the card and half. For longer sound the loud runs are found first, and each is
 * then judged on its own samples.
 */
#include "support/test_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "platform/files.h"
#include "support/voice_tones.h"
#include "voices/voices.h"

std::string describe(const ClipId& clip)
{
    if (clip.card < 0) return "none";
    return "card " + std::to_string(clip.card) + " half " + std::to_string(clip.half);
}

std::string describe(const std::vector<ClipId>& clips)
{
    std::string text;
    for (const ClipId& clip : clips) text += "[" + describe(clip) + "] ";
    return text;
}

// Card 7 half 1 has index 14 and sounds at 540 Hz.
double test_clip_frequency(int card, int half) { return 400.0 + 10.0 * (2 * card + half - 1); }

static void copy_file(const std::string& from, const std::string& to)
{
    Bytes bytes = read_bytes(from);
    // read_bytes gives an empty result for a file it can't open, so a missing fixture stops here
    // instead of leaving an empty clip in the voice.
    ASSERT_FALSE(bytes.empty()) << from;
    write_bytes(to, bytes);
}

std::string install_test_voice(const std::string& base_dir, const std::string& name, bool prelude_kaminoku)
{
    std::string voice = base_dir + "\\@" + name;
    EXPECT_TRUE(make_folder(voice.c_str()));
    std::string source = fixture_path("voice\\@test");
    std::vector<FolderEntry> entries;
    EXPECT_TRUE(list_folder(source.c_str(), &entries)) << source;
    for (const FolderEntry& entry : entries) copy_file(source + "\\" + entry.name, voice + "\\" + entry.name);
    if (prelude_kaminoku) copy_file(fixture_path("voice\\extra\\tv_000_1.ogg"), voice + "\\tv_000_1.ogg");
    return voice;
}

void use_test_voice(bool prelude_kaminoku)
{
    install_test_voice(g_app_paths.base_dir, "test", prelude_kaminoku);
    g_yomite_names = {"test"};
    g_current_yomite = 0;
    g_clip_prefix = "tv";
}

// 16-bit little-endian PCM bytes as samples.
static std::vector<int16_t> samples_of(const uint8_t* pcm, size_t bytes)
{
    std::vector<int16_t> x(bytes / 2);
    for (size_t i = 0; i < x.size(); i++) x[i] = (int16_t)(pcm[2 * i] | pcm[2 * i + 1] << 8);
    return x;
}

// Index 15 is card 7 half 2. The negative case needs its own branch, as the arithmetic would turn
// -1 into card 0 half 0.
static ClipId clip_of_index(int index) { return index < 0 ? ClipId{-1, -1} : ClipId{index / 2, index % 2 + 1}; }

ClipId identify_clip(const uint8_t* pcm, size_t bytes)
{
    std::vector<int16_t> x = samples_of(pcm, bytes);
    return clip_of_index(strongest_clip_tone(x.data(), x.size()));
}

std::vector<LoudSegment> loud_segments(const Bytes& pcm, double min_gap_seconds)
{
    std::vector<int16_t> x = samples_of(pcm.data(), pcm.size());
    std::vector<LoudSegment> segments;
    // The gap is turned from seconds into samples: 0.1 s is 2205.
    for (const LoudRun& run : loud_runs(x.data(), x.size(), (int64_t)(min_gap_seconds * TEST_VOICE_RATE))) {
        int index = strongest_clip_tone(&x[(size_t)run.first_loud], (size_t)(run.last_loud - run.first_loud + 1));
        segments.push_back({run.first_loud, run.last_loud, clip_of_index(index)});
    }
    return segments;
}

std::vector<ClipId> clips_of(const std::vector<LoudSegment>& segments)
{
    std::vector<ClipId> clips;
    for (const LoudSegment& segment : segments) clips.push_back(segment.clip);
    return clips;
}
