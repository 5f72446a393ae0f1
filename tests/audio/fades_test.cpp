// Linear fades and constant gain over byte ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/fades.h"
#include "support/test_support.h"

// Checks in-place scaling of PCM buffers: hand-worked samples pin down fades and gain, then a
// broad sweep compares the fast 16-bit path with the plain rule. Ranges are byte offsets, while
// the expected values are samples, so in 16-bit mono sample i starts at byte 2i. Each run builds a
// fresh buffer, because scaling overwrites its input. A fade's factor depends on the distance from
// the narrowed start: fading out over bytes 0..8, the sample at byte 2 gets (8 - 2) / 8, so 1000
// becomes 750.
TEST(Fades, FactorsPerFrame)
{
    struct Case {
        const char* name;
        void (*fade)(int32_t, int32_t, uint8_t*, int, int);
        int32_t start, end;
        std::vector<int32_t> before, after;
    } cases[] = {
        {"out over four frames", fade_out_range, 0, 8, {1000, 1000, -1000, 1000}, {1000, 750, -500, 250}},
        {"in over four frames", fade_in_range, 0, 8, {1000, 1000, -1000, 1000}, {0, 250, -500, 750}},
        {"out of the middle two", fade_out_range, 2, 6, {1000, 1000, 1000, 1000}, {1000, 1000, 500, 1000}},
        {"start rounded up, end down", fade_in_range, 1, 7, {1000, 1000, 1000, 1000}, {1000, 0, 500, 1000}},
        {"start = end", fade_in_range, 4, 4, {1000, 1000}, {1000, 1000}},
        {"shorter than a frame", fade_in_range, 1, 2, {1000, 1000}, {1000, 1000}},
        {"reversed", fade_out_range, 6, 2, {1000, 1000, 1000, 1000}, {1000, 1000, 1000, 1000}},
        {"-32768 never stays", fade_out_range, 0, 4, {-32768, -32768}, {-32767, -16384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = pcm16(c.before);
        c.fade(c.start, c.end, b.data(), 16, 1);
        EXPECT_EQ(samples16(b), c.after);
    }
}

TEST(Fades, StereoRangeIsNarrowedToWholeFrames)
{
    // 3..11 in 16-bit stereo becomes 4..8: the one frame 4..8, faded in from 0.
    Bytes b = pcm16({100, 100, 200, -200, 300, 300});
    fade_in_range(3, 11, b.data(), 16, 2);
    // The outer frames keep their values because the range covers them only in part: byte 3 is the
    // tail of the first, bytes 8 to 10 the head of the third.
    EXPECT_EQ(samples16(b), (std::vector<int32_t>{100, 100, 0, 0, 300, 300}));
}

TEST(Fades, NegativeStartIsZeroExceptForSingleByteFrames)
{
    std::vector<int32_t> ramp(400, 1000);
    Bytes b = pcm16(ramp);
    fade_out_range(-400, 800, b.data(), 16, 1);  // bytes 0..800, n = 800
    std::vector<int32_t> s = samples16(b);
    // Full level here shows that the length is counted from 0; counted from -400 it would be 1200,
    // and this sample would already be down to 800 / 1200.
    EXPECT_EQ(s[0], 1000);
    EXPECT_EQ(s[200], 500);
    EXPECT_EQ(s[399], 2);  // (800 - 399 x 2) / 800 = 0.0025

    // 0xC0 lies 64 above the 8-bit midpoint 0x80, so any fade applied would show; the buffer must
    // come back unchanged.
    Bytes eight(800, 0xC0);
    fade_out_range(-400, 800, eight.data(), 8, 1);
    EXPECT_EQ(eight, Bytes(800, 0xC0));
}

TEST(Gain, ScalesClampsAndIgnoresTinyChanges)
{
    struct Case {
        double db;
        std::vector<int32_t> before, after;
    } cases[] = {
        {6.0, {20000, -20000, 1000}, {32767, -32767, 1995}},
        {0.05, {20000, -20000, 1000}, {20000, -20000, 1000}},
        {-6.0, {1000, -1000, -32768}, {501, -501, -16422}},
        {-0.08, {1000, -1000, 3}, {1000, -1000, 3}},  // factor 0.9908..., within the dead band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        Bytes b = pcm16(c.before);
        // Decibels become an amplitude factor: 6 dB is about 1.995, so 20000 would reach 39905 and
        // is clamped to 32767. At 0.05 dB the factor 1.0058 would give 20115, but the dead band
        // leaves 20000.
        apply_gain(0, int32_t(b.size()), b.data(), 16, 1, std::pow(10.0, c.db / 20));
        EXPECT_EQ(samples16(b), c.after);
    }
    // 8-bit samples are unsigned around 0x80: doubling 100 gives 200, clamped to 127 on either
    // side, so the lowest result is 1, not 0.
    Bytes eight = {0x80 + 100, 0x80 - 100};
    apply_gain(0, 2, eight.data(), 8, 1, 2.0);
    EXPECT_EQ(eight, (Bytes{0x80 + 127, 0x80 - 127}));
}

// The fast scaling of 16-bit ranges against the plain rule: fades over ranges of many sizes,
// where a good share of the products land on an integer (which a double may miss by a rounding),
// gains from -40 to +20 dB and exact ones, beyond full scale or not a number; every magnitude
// class of sample, mono and stereo, and ranges narrowed to whole frames.
TEST(Fades, TheFastScalingGivesThePlainRulesSamples)
{
    std::vector<int32_t> values;
    for (int32_t v = 0; v <= 700; ++v) values.push_back(v % 3 == 1 ? -v : v);
    for (int32_t v = 701; v < 32768; v += 89) values.push_back(v % 2 ? -v : v);
    for (int32_t v : {32767, -32767, -32768, 16384, -16384, 4410, -8820}) values.push_back(v);
    struct Range {
        FadeKind kind;
        double gain;
    };
    std::vector<Range> ranges = {{FADE_OUT, 0}, {FADE_IN, 0}};
    for (int tenth_db = -400; tenth_db <= 200; tenth_db += 7) ranges.push_back({GAIN, std::pow(10.0, tenth_db / 200.0)});
    for (double g : {0.0, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 4.0, 1000.0, 1e9, 1e12, -0.5, double(INFINITY), double(NAN)})
        ranges.push_back({GAIN, g});
    int mismatches = 0;
    for (int channels = 1; channels <= 2; ++channels)
        for (int32_t frames : {1, 2, 3, 10, 100, 441, 1000, 4410, 8820}) {
            Bytes base;
            for (int32_t i = 0; i < frames * channels; ++i) {
                // The list has 1069 values, which share no factor with the stride 7, so a buffer
                // of at least 1069 samples contains every one.
                int32_t v = values[size_t(i * 7 + frames) % values.size()];
                put_u16(base, uint32_t(v) & 0xFFFF);
            }
            for (const Range& r : ranges)
                for (int32_t start : {0, 3}) {
                    Bytes fast = base, plain = base;
                    // With start 3 both ends fall inside frames; for a single mono frame the range
                    // is 3..1, so reversed ranges are compared too.
                    int32_t end = int32_t(base.size()) - (start ? 1 : 0);
                    scale_range(start, end, fast.data(), 16, channels, r.kind, r.gain);
                    scale_range_plain(start, end, plain.data(), 16, channels, r.kind, r.gain);
                    // Whole buffers are compared, so a write outside the range counts as well. All
                    // mismatches are counted, but only the first five are printed.
                    if (fast != plain && ++mismatches <= 5)
                        ADD_FAILURE() << channels << " channels, " << frames << " frames, kind " << r.kind << ", gain "
                                      << r.gain << ", start " << start;
                }
        }
    EXPECT_EQ(mismatches, 0);
}
