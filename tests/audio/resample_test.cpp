// Resampling for the pitch adjustment: output length, the cubic at the ratios where its result is
// known, the silent frames outside the clip, clamping, and agreement with the formula evaluated
// literally in extended precision.
#include "audio/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "support/test_support.h"

namespace {

// The formula as written, in long double: position s / R in bytes, frame k and fraction u, four
// samples divided by full scale (0 outside the clip), the Lagrange cubic, times full scale,
// truncated and clamped.
Bytes reference_resample(const Bytes& src, long double ratio, int bits, int channels)
{
    const int f = frame_size(bits, channels), bps = bits / 8;
    const long double fs = (long double)full_scale(bits);
    const int64_t len = int64_t(src.size());
    Bytes out(size_t(resample_output_length(int32_t(len), double(ratio), bits, channels)));
    for (int64_t s = 0; s < int64_t(out.size()); s += f) {
        long double p = (long double)s / ratio;
        int64_t k = int64_t(p / f);
        long double u = (p - (long double)(k * f)) / f;
        for (int c = 0; c < channels; ++c) {
            long double y[4];
            for (int t = 0; t < 4; ++t) {
                int64_t off = (k - 1 + t) * f + c * bps;
                y[t] = (off < 0 || off >= len) ? 0.0L : sample_value(&src[size_t(off)], bits) / fs;
            }
            long double v = -u * (u - 1) * (u - 2) / 6 * y[0] + (u + 1) * (u - 1) * (u - 2) / 2 * y[1] -
                            (u + 1) * u * (u - 2) / 2 * y[2] + (u + 1) * u * (u - 1) / 6 * y[3];
            store_sample(&out[size_t(s + c * bps)], bits, clamp_sample(int64_t(v * fs), bits));
        }
    }
    return out;
}

// Sample values of a buffer of any width.
std::vector<int32_t> values(const Bytes& b, int bits)
{
    std::vector<int32_t> v;
    for (size_t i = 0; i + bits / 8 <= b.size(); i += size_t(bits / 8)) v.push_back(sample_value(&b[i], bits));
    return v;
}

Bytes from_values(const std::vector<int32_t>& v, int bits)
{
    Bytes b(v.size() * size_t(bits / 8));
    for (size_t i = 0; i < v.size(); ++i) store_sample(&b[i * size_t(bits / 8)], bits, v[i]);
    return b;
}

std::vector<int32_t> noise(int count, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    const int32_t hi = int32_t(full_scale(bits));
    std::uniform_int_distribution<int32_t> d(-hi - 1, hi);
    std::vector<int32_t> v(static_cast<size_t>(count));
    for (auto& x : v) x = d(rng);
    return v;
}

Bytes run(const Bytes& src, double ratio, int bits, int channels)
{
    Bytes out(size_t(resample_output_length(int32_t(src.size()), ratio, bits, channels)) + 16, 0xAB);
    int32_t n = resample_pcm(src.data(), int32_t(src.size()), out.data(), int32_t(out.size()) - 16, ratio, bits, channels);
    EXPECT_EQ(n, int32_t(out.size()) - 16);
    for (size_t i = size_t(n); i < out.size(); ++i) EXPECT_EQ(out[i], 0xAB) << "wrote past the output length";
    out.resize(size_t(n));
    return out;
}

TEST(ResampleTest, OutputLength)
{
    struct Case {
        int32_t len;
        double ratio;
        int bits, channels;
        int32_t expected;
        const char* why;
    };
    const Case cases[] = {
        {1000, 0.5, 16, 1, 500, "half"},
        {1000, 2.0, 16, 1, 2000, "double"},
        {1002, 0.5, 16, 1, 500, "501 rounded down to whole frames"},
        {1000, 0.75, 16, 2, 748, "750 rounded down to frames of 4 bytes"},
        {1000, 0.999, 8, 1, 999, "truncated, one byte frames"},
        {3, 0.5, 16, 1, 0, "less than a frame"},
        {1000, 0.0, 16, 1, 0, "ratio 0"},
        {1000, -1.0, 16, 1, 0, "negative ratio"},
        {1000, NAN, 16, 1, 0, "not a number"},
        {0, 2.0, 16, 1, 0, "empty source"},
        {1000, 2.0, 12, 1, 0, "unsupported width"},
        {1000, 2.0, 16, 0, 0, "no channel"},
        {1073741823, 2.0, 8, 1, 2147483646, "fits in 32 bits"},
        {1073741824, 2.0, 8, 1, 0, "2^31 does not fit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resample_output_length(c.len, c.ratio, c.bits, c.channels), c.expected) << c.why;
    Bytes src(100, 0);
    Bytes dst(8, 0x55);
    EXPECT_EQ(resample_pcm(src.data(), 100, dst.data(), 8, 2.0, 12, 1), 0);
    EXPECT_EQ(dst, Bytes(8, 0x55)) << "an unsupported width writes nothing";
}

// R = 0.5 lands on every other source frame; R = 2 alternates between source frames and the
// midpoints (-y(-1) + 9 y(0) + 9 y(1) - y(2)) / 16, with 0 before the first and after the last
// frame.
// The caller's block is the bound: a ratio that asks for more than the block holds writes only
// the whole frames that fit (a lowered pitch once wrote its own, longer length past the block).
TEST(ResampleTest, DestinationBoundsTheOutput)
{
    Bytes src(400, 0x11);
    struct Case {
        double ratio;
        int bits, channels;
        int32_t room, expected;
    };
    const Case cases[] = {
        {2.0, 16, 1, 100, 100},   // asks for 800
        {2.0, 16, 2, 102, 100},   // whole frames of 4 bytes
        {3.0, 8, 1, 0, 0},        // no room at all
        {3.0, 8, 1, -5, 0},       // a negative room writes nothing
        {0.5, 16, 1, 1000, 200},  // room to spare: its own length
    };
    for (const Case& c : cases) {
        Bytes out(1024, 0xAB);
        int32_t n = resample_pcm(src.data(), 400, out.data(), c.room, c.ratio, c.bits, c.channels);
        EXPECT_EQ(n, c.expected) << c.ratio << " into " << c.room;
        for (size_t i = size_t(n); i < out.size(); ++i) ASSERT_EQ(out[i], 0xAB) << "wrote past the room, at " << i;
    }
}

TEST(ResampleTest, OctaveRatiosReproduceFramesAndMidpoints)
{
    for (int bits : {8, 16}) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << channels << " channels");
            const int frames = 101;
            std::vector<int32_t> v = noise(frames * channels, bits, 7);
            Bytes src = from_values(v, bits);
            auto at = [&](int64_t k, int c) { return (k < 0 || k >= frames) ? 0 : v[size_t(k * channels + c)]; };

            std::vector<int32_t> half = values(run(src, 0.5, bits, channels), bits);
            ASSERT_EQ(half.size(), size_t(frames / 2 * channels));
            for (size_t j = 0; j < half.size() / channels; ++j)
                for (int c = 0; c < channels; ++c) EXPECT_NEAR(half[j * channels + c], at(2 * j, c), 1) << "frame " << j;

            std::vector<int32_t> twice = values(run(src, 2.0, bits, channels), bits);
            ASSERT_EQ(twice.size(), size_t(2 * frames * channels));
            const int64_t fs = full_scale(bits);
            for (int64_t j = 0; j < 2 * frames; ++j) {
                for (int c = 0; c < channels; ++c) {
                    int64_t k = j / 2;
                    double expected = j % 2 == 0 ? at(k, c)
                                                 : (-at(k - 1, c) + 9.0 * at(k, c) + 9.0 * at(k + 1, c) - at(k + 2, c)) / 16;
                    expected = std::max(-double(fs), std::min(double(fs), std::trunc(expected)));
                    EXPECT_NEAR(twice[size_t(j * channels + c)], expected, 1) << "frame " << j;
                }
            }
        }
    }
}

// A full-scale step overshoots; the result is clamped to +-full scale, never wrapped and never
// -32768 (or -128).
TEST(ResampleTest, OvershootIsClamped)
{
    struct Case {
        int bits;
        std::vector<int32_t> src;
        size_t frame; // the output frame that overshoots
        int32_t expected;
    };
    const Case cases[] = {
        // Output frame 3 lies halfway between source frames 1 and 2:
        // (32768 + 9 x 65534 + 32768) / 16 = 40958.
        {16, {-32768, 32767, 32767, -32768}, 3, 32767},
        {16, {32767, -32768, -32768, 32767}, 3, -32767},
        {8, {-128, 127, 127, -128}, 3, 127},
        {8, {127, -128, -128, 127}, 3, -127},
        // Frame 1 sees 0 before the clip: 17/16 x 32000.
        {16, {32000, 32000, 32000, 32000}, 1, 32767},
        {16, {-32000, -32000, -32000, -32000}, 1, -32767},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> out = values(run(from_values(c.src, c.bits), 2.0, c.bits, 1), c.bits);
        ASSERT_EQ(out.size(), 8u);
        EXPECT_EQ(out[c.frame], c.expected) << c.bits << " bits, first sample " << c.src[0];
    }
}

// A stereo clip whose channels are equal stays so, and each channel is what the mono clip gives.
TEST(ResampleTest, EqualChannelsStayEqual)
{
    std::vector<int32_t> mono = noise(3001, 16, 11);
    std::vector<int32_t> stereo;
    for (int32_t x : mono) stereo.insert(stereo.end(), {x, x});
    for (double ratio : {std::pow(2.0, 1.0 / 12), 0.73}) {
        std::vector<int32_t> m = values(run(from_values(mono, 16), ratio, 16, 1), 16);
        std::vector<int32_t> s = values(run(from_values(stereo, 16), ratio, 16, 2), 16);
        ASSERT_EQ(s.size(), 2 * m.size());
        for (size_t j = 0; j < m.size(); ++j) {
            ASSERT_EQ(s[2 * j], s[2 * j + 1]) << "ratio " << ratio << ", frame " << j;
            ASSERT_EQ(s[2 * j], m[j]) << "ratio " << ratio << ", frame " << j;
        }
    }
}

// The fast evaluation agrees with the literal formula within one unit on full-range noise, for
// the ratios of one semitone up and down, the octaves and an arbitrary one, in every width; the
// long clip checks that positions far into a recording do not drift.
TEST(ResampleTest, AgreesWithLiteralFormula)
{
    struct Case {
        int bits, channels, frames;
    };
    const Case formats[] = {{16, 1, 5000}, {16, 2, 3000}, {8, 1, 5000}, {8, 2, 3000}, {24, 1, 2000}, {32, 2, 2000}};
    const double ratios[] = {std::pow(2.0, -1.0 / 12), std::pow(2.0, 1.0 / 12), 0.5, 2.0, 0.73};
    unsigned seed = 1;
    for (const Case& fm : formats) {
        for (double ratio : ratios) {
            SCOPED_TRACE(testing::Message() << fm.bits << " bits, " << fm.channels << " channels, ratio " << ratio);
            Bytes src = from_values(noise(fm.frames * fm.channels, fm.bits, seed++), fm.bits);
            std::vector<int32_t> got = values(run(src, ratio, fm.bits, fm.channels), fm.bits);
            std::vector<int32_t> want = values(reference_resample(src, ratio, fm.bits, fm.channels), fm.bits);
            ASSERT_EQ(got.size(), want.size());
            int bad = 0;
            for (size_t i = 0; i < got.size(); ++i)
                if (std::llabs(int64_t(got[i]) - want[i]) > 1 && bad++ < 5)
                    ADD_FAILURE() << "sample " << i << ": " << got[i] << " against " << want[i];
        }
    }
    // About 24 seconds of 22050 Hz mono.
    const double ratio = std::pow(2.0, 1.0 / 12);
    Bytes src = pcm16(sine(331.0, 30000, 22050, 1 << 19));
    std::vector<int32_t> got = samples16(run(src, ratio, 16, 1));
    std::vector<int32_t> want = samples16(reference_resample(src, ratio, 16, 1));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], want[i], 1) << "long clip, sample " << i;
}

} // namespace
