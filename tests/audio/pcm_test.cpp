// Sample values, frame levels, magnitude scaling and silence.
#include <gtest/gtest.h>

#include "audio/pcm.h"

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
    EXPECT_EQ(frame_size(12, 1), 0);
    EXPECT_EQ(frame_size(16, 0), 0);
}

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

TEST(Clamping, InterpolatedValuesStayWithinFullScale)
{
    EXPECT_EQ(clamp_sample(40000, 16), 32767);
    EXPECT_EQ(clamp_sample(-40000, 16), -32767);
    EXPECT_EQ(clamp_sample(-32768, 16), -32767);
    EXPECT_EQ(clamp_sample(-5, 16), -5);
    EXPECT_EQ(clamp_sample(200, 8), 127);
}

TEST(Silence, SixteenBitIsZeroBytesEightBitIs0x80)
{
    std::vector<uint8_t> b(8, 0x55);
    fill_silence(b.data(), b.size(), 16);
    EXPECT_EQ(b, std::vector<uint8_t>(8, 0x00));
    fill_silence(b.data(), b.size(), 8);
    EXPECT_EQ(b, std::vector<uint8_t>(8, 0x80));
}
