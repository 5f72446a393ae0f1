#include "support/test_voice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/app_paths.h"
#include "app/voices.h"
#include "platform/platform.h"

std::string describe(const ClipId& clip)
{
    if (clip.card < 0) return "none";
    return "card " + std::to_string(clip.card) + " half " + std::to_string(clip.half);
}

double test_clip_frequency(int card, int half) { return 400.0 + 10.0 * (2 * card + half - 1); }

static void copy_file(const std::string& from, const std::string& to)
{
    Bytes bytes = read_bytes(from);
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

// Power of one frequency in the samples (Goertzel).
static double tone_power(const std::vector<double>& x, double frequency)
{
    double w = 2.0 * M_PI * frequency / TEST_VOICE_RATE, c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

ClipId identify_clip(const uint8_t* pcm, size_t bytes)
{
    std::vector<double> x(bytes / 2);
    for (size_t i = 0; i < x.size(); i++) x[i] = (int16_t)(pcm[2 * i] | pcm[2 * i + 1] << 8);
    if (x.empty()) return {-1, -1};
    ClipId best = {-1, -1};
    double best_power = -1;
    for (int index = 0; index < 202; index++) {
        int card = index / 2, half = index % 2 + 1;
        double power = tone_power(x, test_clip_frequency(card, half));
        if (power > best_power) {
            best_power = power;
            best = {card, half};
        }
    }
    return best;
}

std::vector<LoudSegment> loud_segments(const Bytes& pcm, double min_gap_seconds)
{
    std::vector<LoudSegment> segments;
    int64_t frames = (int64_t)pcm.size() / 2;
    int64_t gap = (int64_t)(min_gap_seconds * TEST_VOICE_RATE);
    int64_t first = -1, last = -1;
    auto close = [&] {
        if (first < 0) return;
        ClipId clip = identify_clip(pcm.data() + 2 * first, (size_t)(2 * (last - first + 1)));
        segments.push_back({first, last, clip});
    };
    for (int64_t i = 0; i < frames; i++) {
        int32_t v = (int16_t)(pcm[2 * i] | pcm[2 * i + 1] << 8);
        if ((v < 0 ? -v : v) < 327) continue;
        if (first >= 0 && i - last > gap) {
            close();
            first = -1;
        }
        if (first < 0) first = i;
        last = i;
    }
    close();
    return segments;
}
