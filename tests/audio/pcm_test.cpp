// Sample values, frame levels, magnitude scaling and silence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/pcm.h"

// Each row is checked both ways, so sample_value and store_sample must be inverses. Bytes are
// little-endian; 8-bit samples are unsigned around 0x80 (0x00 gives 0 - 128 = -128), while the
// wider ones are two's complement.
TEST(SampleValues, BytesBecomeValuesAndBack)
{
    struct Case {
        int bits;
        std::vector<uint8_t> bytes;
        int32_t value;
    } cases[] = {
        {16, {0x00, 0x80}, -32768}, {16, {0xFF, 0x7F}, 32767}, {16, {0xFF, 0xFF}, -1},
        {8, {0x80}, 0},             {8, {0x00}, -128},         {8, {0xFF}, 127},
        {24, {0x00, 0x00, 0x80}, -8388608}, {24, {0xFF, 0xFF, 0x7F}, 8388607},
        {32, {0x00, 0x00, 0x00, 0x80}, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sample_value(c.bytes.data(), c.bits), c.value) << c.bits << "-bit " << c.value;
        std::vector<uint8_t> back(c.bytes.size());
        store_sample(back.data(), c.bits, c.value);
        EXPECT_EQ(back, c.bytes) << c.bits << "-bit " << c.value;
    }
}

TEST(FrameLevel, MonoMagnitudeAndStereoMeanOfTwoChannels)
{
    uint8_t min16[] = {0x00, 0x80};
    // The magnitude of -32768 is one above the largest 16-bit sample, so a level needs a type
    // wider than int16_t.
    EXPECT_EQ(frame_level(min16, 0, 16, 1), 32768);
    // 1000 and -1001: (1000 + 1001) >> 1 = 1000.
    uint8_t stereo[] = {0xE8, 0x03, 0x17, 0xFC};
    EXPECT_EQ(frame_level(stereo, 0, 16, 2), 1000);
    // A third channel is ignored.
    uint8_t three[] = {0xE8, 0x03, 0x17, 0xFC, 0xFF, 0x7F};
    EXPECT_EQ(frame_level(three, 0, 16, 3), 1000);
    uint8_t eight[] = {0x80, 0x00, 0xFF};
    EXPECT_EQ(frame_level(eight, 0, 8, 1), 0);
    EXPECT_EQ(frame_level(eight, 1, 8, 1), 128);
    EXPECT_EQ(frame_level(eight, 2, 8, 1), 127);
    // Unsupported widths are silent, never read as something else.
    EXPECT_EQ(frame_level(eight, 0, 12, 1), 0);
    // Frame size is 0 for an unsupported width or no channels, so check it before dividing by it.
    EXPECT_EQ(frame_size(12, 1), 0);
    EXPECT_EQ(frame_size(16, 0), 0);
}

// The factor applies to the magnitude and the sign returns afterwards: -3 x 0.5 gives -1, where
// rounding down would give -2. The cap also acts on the magnitude, so -32768 x 1.0 becomes -32767.
TEST(MagnitudeScaling, TruncatesTowardZeroAndNeverReachesMinusFullScale)
{
    struct Case {
        int32_t value;
        long double factor;
        int bits;
        int32_t expected;
    } cases[] = {
        {-32768, 1.0L, 16, -32767}, {3, 0.5L, 16, 1},        {-3, 0.5L, 16, -1},
        {20000, 1.9953L, 16, 32767}, {-20000, 1.9953L, 16, -32767}, {1000, 0.5011L, 16, 501},
        {-128, 1.0L, 8, -127},       {100, 1e30L, 16, 32767}, {5, 0.0L, 16, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scale_magnitude(c.value, c.factor, c.bits), c.expected) << c.value << " x " << (double)c.factor;
}

// The plain rule, with the long double's own conversion: trunc(|v| x factor), at most full scale.
static int32_t reference_scale(int32_t value, long double factor, int bits)
{
    // Widened before negating, since -INT32_MIN does not fit in int32_t.
    int64_t m = value < 0 ? -int64_t(value) : int64_t(value);
    long double scaled = (long double)m * factor;
    int64_t fs = full_scale(bits);
    // The cap is tested before the conversion because a product such as 100 x 1e30 is outside
    // int64_t's range.
    int64_t mm = scaled >= (long double)fs ? fs : (scaled > 0 ? int64_t(scaled) : 0);
    return value < 0 ? int32_t(-mm) : int32_t(mm);
}

TEST(MagnitudeScaling, GivesThePlainRulesResultForFadeAndGainFactors)
{
    // The factors the fades use over ranges of a few sizes (2-byte frames), where many products
    // land on or a rounding error away from an integer, and gains of -20 to +6 dB.
    std::vector<long double> factors;
    for (int32_t n : {6, 20, 882, 4410})
        for (int64_t k = 0; 2 * k < n; ++k) {
            // k counts frames and 2 * k is their byte offset: with n = 6 the falling factors are
            // 1, 4/6, 2/6 and the rising ones 0, 2/6, 4/6.
            factors.push_back((long double)(n - 2 * k) / n);
            factors.push_back((long double)(2 * k) / n);
        }
    // Tenths of a decibel, hence 200 in place of 20: -200 gives 0.1 and 60 about 1.995.
    for (int tenth_db = -200; tenth_db <= 60; ++tenth_db) factors.push_back((long double)std::pow(10.0, tenth_db / 200.0));
    std::vector<int32_t> values;
    for (int32_t v = 0; v <= 600; ++v) values.push_back(v);
    for (int32_t v = 601; v < 32768; v += 97) values.push_back(v);
    // Steps of 97 from 601 end at 32708, so full scale is added by hand.
    values.push_back(32767);
    values.push_back(-32768);
    // 4410 times any of the fade factors is mathematically whole, so a quotient rounded slightly
    // low can change the truncated result.
    values.push_back(-4410);
    // Counts all mismatches, but only the first five are printed.
    int mismatches = 0;
    for (long double factor : factors)
        for (int32_t v : values)
            if (scale_magnitude(v, factor, 16) != reference_scale(v, factor, 16) && ++mismatches <= 5)
                ADD_FAILURE() << v << " x " << (double)factor << ": " << scale_magnitude(v, factor, 16) << ", plain rule "
                              << reference_scale(v, factor, 16);
    EXPECT_EQ(mismatches, 0);
}

TEST(Clamping, InterpolatedValuesStayWithinFullScale)
{
    EXPECT_EQ(clamp_sample(40000, 16), 32767);
    EXPECT_EQ(clamp_sample(-40000, 16), -32767);
    // Fits in 16 bits, yet is clamped because the range is symmetric.
    EXPECT_EQ(clamp_sample(-32768, 16), -32767);
    EXPECT_EQ(clamp_sample(-5, 16), -5);
    EXPECT_EQ(clamp_sample(200, 8), 127);
}

TEST(Silence, SixteenBitIsZeroBytesEightBitIs0x80)
{
    // 0x55 is neither silence value, so a byte left unwritten shows up.
    std::vector<uint8_t> b(8, 0x55);
    fill_silence(b.data(), b.size(), 16);
    EXPECT_EQ(b, std::vector<uint8_t>(8, 0x00));
    fill_silence(b.data(), b.size(), 8);
    EXPECT_EQ(b, std::vector<uint8_t>(8, 0x80));
}
