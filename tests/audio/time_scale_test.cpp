// Time-scaling for the speed adjustment: output length and pitch of a steady tone, the plain
// copies at the edges, the cut and the silence of a destination of the wrong size, stereo, the
// refusals, and the fast pitch search against the plain one.
#include "audio/time_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "support/test_support.h"

namespace {

const int RATE = 22050;
const int MAX_P = RATE / 60; // 367
const int N = 2 * MAX_P;     // the work buffer, 734 samples

std::vector<int32_t> noise(int count, int32_t amplitude, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> d(-amplitude, amplitude);
    std::vector<int32_t> v(static_cast<size_t>(count));
    for (auto& x : v) x = d(rng);
    return v;
}

// One period repeated: a tone whose period is exactly period samples.
std::vector<int32_t> periodic(const std::vector<int32_t>& one, int count)
{
    std::vector<int32_t> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) v[size_t(i)] = one[size_t(i) % one.size()];
    return v;
}

struct Result {
    int ran;
    Bytes out;   // the whole destination
    int32_t pos; // how far picola_mono wrote
};

// picola_mono over 16-bit samples into a silent destination of dest_samples samples.
Result picola16(const std::vector<int32_t>& src, double rate, int32_t dest_samples, int sample_rate = RATE)
{
    Bytes in = pcm16(src);
    Result r{0, Bytes(size_t(dest_samples) * 2, 0), 0};
    SampleSource source = {in.data(), int32_t(in.size()), 0};
    SampleSink sink = {r.out.data(), int32_t(r.out.size()), 0};
    r.ran = picola_mono(&source, &sink, 16, rate, sample_rate);
    r.pos = sink.pos;
    return r;
}

// A destination large enough for any output of the rate.
int32_t roomy(size_t len, double rate) { return int32_t(double(len) * rate) + 4 * N; }

// Mean distance between rising zero crossings in [from, to).
double zero_crossing_period(const std::vector<int32_t>& x, size_t from, size_t to)
{
    long first = -1, last = -1, count = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            if (first < 0) first = long(i);
            last = long(i);
            ++count;
        }
    }
    return count > 1 ? double(last - first) / double(count - 1) : 0;
}

// The rates of the examples, one semitone each way, and rates whose copy runs are not whole
// numbers of samples (the fractions must be carried from cycle to cycle, or the length drifts).
struct RateCase {
    double rate;
    double e; // copy run per period: 1 / (rate - 1) when slower, rate / (1 - rate) when faster
};
const RateCase RATES[] = {
    {0.5, 1}, {0.8, 4}, {1.25, 4}, {2.0, 1}, {std::pow(2.0, -1.0 / 12), 15.82}, {std::pow(2.0, 1.0 / 12), 16.82},
    {0.3, 3.0 / 7}, {3.0, 0.5}, {1.05, 20},
};

// Each cycle keeps output / input = rate; only the last stretch, shorter than the work buffer
// plus one cycle, is copied unchanged and so is off by |rate - 1| of its length. A steady tone
// keeps its pitch: a tone of a whole number of samples per period comes out as the same tone,
// one of 127.5 samples per period still shows that period.
TEST(TimeScaleTest, SteadyToneKeepsPitchAndGetsRateLength)
{
    const double period = 22050.0 / 173;
    std::vector<int32_t> tone = sine(173, 12000, RATE, 30 * RATE);
    std::vector<int32_t> one = sine(220.5, 20000, RATE, 100);
    std::vector<int32_t> exact = periodic(one, 2 * RATE);
    for (const RateCase& c : RATES) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate);
        Result r = picola16(tone, c.rate, roomy(tone.size(), c.rate));
        ASSERT_EQ(r.ran, 1);
        const double out_len = r.pos / 2;
        const double slack = std::fabs(c.rate - 1) * (N + (1 + c.e) * MAX_P) + 1;
        EXPECT_NEAR(out_len, c.rate * double(tone.size()), slack);
        std::vector<int32_t> out = samples16(r.out);
        EXPECT_NEAR(zero_crossing_period(out, 2000, size_t(out_len) - 2000), period, period * 0.01);

        // Cross-fades of equal periods lose at most a unit to truncation each time.
        r = picola16(exact, c.rate, roomy(exact.size(), c.rate));
        out = samples16(r.out);
        EXPECT_NEAR(r.pos / 2, c.rate * double(exact.size()), slack);
        for (int32_t i = 0; i < r.pos / 2; ++i) ASSERT_NEAR(out[size_t(i)], one[size_t(i) % 100], 3) << "sample " << i;
    }
}

// The last samples of the source, after the last cycle, come out unchanged, however the source
// length falls against the cycles; nothing is written after them.
TEST(TimeScaleTest, LastSamplesAreWrittenUnchanged)
{
    std::vector<int32_t> tone = sine(173, 12000, RATE, 6000);
    for (int i = 0; i < 6000; ++i) tone[size_t(i)] += int32_t(3000 * std::sin(i * 0.7));
    for (const RateCase& c : RATES) {
        for (int len = 3000; len < 6000; len += 97) {
            SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", " << len << " samples");
            std::vector<int32_t> in(tone.begin(), tone.begin() + len);
            Result r = picola16(in, c.rate, roomy(in.size(), c.rate));
            std::vector<int32_t> out = samples16(r.out);
            const size_t end = size_t(r.pos / 2);
            for (size_t i = 1; i <= 100; ++i) ASSERT_EQ(out[end - i], in[in.size() - i]) << i << " from the end";
            for (size_t i = end; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "written after the end, " << i;
        }
    }
}

// The destination is filled up to its end and no further; what the method writes does not
// depend on the destination's size. A source shorter than the work buffer is copied unchanged.
TEST(TimeScaleTest, DestinationSizeAndShortSource)
{
    struct Case {
        const char* what;
        int src_len;
        double rate;
        int dest_len;
    };
    const Case cases[] = {
        {"short source, faster", N - 34, 0.8, (N - 34) * 8 / 10},
        {"short source, slower", N - 34, 2.0, 2 * (N - 34)},
        {"short source, destination cut", N - 1, 1.25, 100},
        {"destination shorter: cut", 5000, 0.5, 1000},
        {"destination longer: the rest stays silent", 5000, 0.8, 10000},
        {"destination of the rate's length", 5000, 1.25, 6250},
    };
    std::vector<int32_t> src = noise(5000, 9000, 3);
    for (int i = 0; i < 5000; ++i) src[size_t(i)] += int32_t(15000 * std::sin(i * 0.05));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> in(src.begin(), src.begin() + c.src_len);
        std::vector<int32_t> full =
            samples16(picola16(in, c.rate, std::max(c.dest_len, roomy(in.size(), c.rate))).out);
        if (c.src_len < N) {
            std::vector<int32_t> expected = in;
            expected.resize(full.size(), 0);
            EXPECT_EQ(full, expected) << "a short source is copied";
        }
        Result r = picola16(in, c.rate, c.dest_len);
        ASSERT_EQ(r.ran, 1);
        std::vector<int32_t> out = samples16(r.out);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], full[i]) << "sample " << i;
    }
}

// Extreme rates end once the destination is full, however long the source would run.
TEST(TimeScaleTest, ExtremeRateStopsAtFullDestination)
{
    std::vector<int32_t> tone = sine(173, 12000, RATE, 20 * N);
    Result r = picola16(tone, 1024, 3 * int32_t(tone.size()));
    EXPECT_EQ(r.ran, 1);
    EXPECT_EQ(r.pos, int32_t(r.out.size()));
}

// The cross-fade runs from one period into the next, and the bytes 0x00 0x80 enter it as
// -32768. The tone has a period of exactly 100 samples with its peak of 20000 at sample 25; only
// the first period's peak is replaced by -32768, so the search still finds 100. At rate 2 the
// first period is written as it is and then repeated as a fade from the second into the first
// (at sample 25: 20000 x 3/4 - 32768 x 1/4 = 6808); at rate 0.5 the first two periods become
// one fade from the first into the second (-32768 x 3/4 + 20000 x 1/4 = -19576).
TEST(TimeScaleTest, CrossFadeFromPeriodToPeriod)
{
    std::vector<int32_t> tone = periodic(sine(220.5, 20000, RATE, 100), 2000);
    ASSERT_EQ(tone[25], 20000);
    tone[25] = -32768;
    std::vector<int32_t> slower = samples16(picola16(tone, 2.0, 4000).out);
    EXPECT_EQ(slower[25], -32768);
    EXPECT_NEAR(slower[125], 6808, 1);
    std::vector<int32_t> faster = samples16(picola16(tone, 0.5, 1000).out);
    EXPECT_NEAR(faster[25], -19576, 1);
}

// 8-bit samples go through the same steps as 16-bit ones of 256 times the value.
TEST(TimeScaleTest, EightBitMatchesSixteenBit)
{
    std::vector<int32_t> v8 = sine(173, 100, RATE, 3 * RATE);
    Bytes in8(v8.size()), in16;
    std::vector<int32_t> v16;
    for (size_t i = 0; i < v8.size(); ++i) {
        in8[i] = uint8_t(v8[i] + 128);
        v16.push_back(v8[i] * 256);
    }
    in16 = pcm16(v16);
    for (double rate : {0.8, 1.25}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        const int32_t len = int32_t(double(v8.size()) * rate);
        Bytes out8(size_t(len), 0x80), out16(size_t(len) * 2, 0);
        time_scale_pcm(in8.data(), int32_t(in8.size()), out8.data(), len, rate, 8, 1, RATE);
        time_scale_pcm(in16.data(), int32_t(in16.size()), out16.data(), 2 * len, rate, 16, 1, RATE);
        std::vector<int32_t> s16 = samples16(out16);
        for (size_t i = 0; i < out8.size(); ++i) ASSERT_EQ(out8[i], uint8_t(s16[i] / 256 + 128)) << "sample " << i;
    }
}

// Each channel of a stereo clip is time-scaled on its own, with its own periods: the result is
// the two mono results interleaved, and both channels reach the end of the destination.
TEST(TimeScaleTest, StereoChannelsAreScaledApart)
{
    std::vector<int32_t> left = sine(173, 12000, RATE, 3 * RATE);
    std::vector<int32_t> right = sine(111, 9000, RATE, 3 * RATE);
    for (size_t i = 0; i < right.size(); ++i) right[i] += int32_t(3000 * std::sin(i * 0.31));
    std::vector<int32_t> both;
    for (size_t i = 0; i < left.size(); ++i) both.insert(both.end(), {left[i], right[i]});
    for (double rate : {0.8, 1.25}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        const int32_t frames = int32_t(double(left.size()) * rate);
        Bytes in = pcm16(both), out(size_t(frames) * 4, 0);
        time_scale_pcm(in.data(), int32_t(in.size()), out.data(), int32_t(out.size()), rate, 16, 2, RATE);
        std::vector<int32_t> s = samples16(out);
        const std::vector<int32_t>* channel[2] = {&left, &right};
        for (int c = 0; c < 2; ++c) {
            Bytes mono_in = pcm16(*channel[c]), mono_out(size_t(frames) * 2, 0);
            time_scale_pcm(mono_in.data(), int32_t(mono_in.size()), mono_out.data(), int32_t(mono_out.size()), rate,
                           16, 1, RATE);
            std::vector<int32_t> m = samples16(mono_out);
            int32_t last = -1;
            for (int32_t i = 0; i < frames; ++i) {
                ASSERT_EQ(s[size_t(2 * i + c)], m[size_t(i)]) << "channel " << c << ", frame " << i;
                if (m[size_t(i)] != 0) last = i;
            }
            EXPECT_GT(last, frames - int32_t(std::fabs(rate - 1) * 5 * N)) << "channel " << c << " ends early";
        }
    }
}

// Rates the method cannot use, and formats it does not handle, leave the clip at its speed: the
// source is copied (cut to the destination), with the line that says why where there is one.
TEST(TimeScaleTest, RefusalsCopyTheSource)
{
    struct Case {
        const char* what;
        double rate;
        int bits, channels, sample_rate;
        const char* line;
    };
    const Case cases[] = {
        {"rate 1", 1.0, 16, 1, RATE, "illeagal compansion rate !!\n"},
        {"rate 0", 0.0, 16, 1, RATE, "illeagal compansion rate !!\n"},
        {"negative rate, stereo", -0.5, 16, 2, RATE, "illeagal compansion rate !!\n"},
        {"rate 1, stereo", 1.0, 8, 2, RATE, "illeagal compansion rate !!\n"},
        {"sample rate 100 Hz (no shortest period)", 0.8, 16, 1, 100, "Error : unsupported sample rate!\n"},
        {"sample rate 249 Hz, stereo", 1.25, 16, 2, 249, "Error : unsupported sample rate!\n"},
        {"sample rate above 768000 Hz", 0.8, 16, 1, 768001, "Error : unsupported sample rate!\n"},
        {"24-bit samples", 0.8, 24, 1, RATE, ""},
        {"three channels", 0.8, 16, 3, RATE, ""},
    };
    Bytes src = pcm16(noise(6000, 30000, 5));
    for (const Case& c : cases) {
        for (size_t dest_len : {src.size() / 2, src.size() + 64}) {
            SCOPED_TRACE(testing::Message() << c.what << ", destination " << dest_len);
            Bytes out(dest_len, 0);
            testing::internal::CaptureStdout();
            time_scale_pcm(src.data(), int32_t(src.size()), out.data(), int32_t(out.size()), c.rate, c.bits,
                           c.channels, c.sample_rate);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
            Bytes expected(src.begin(), src.begin() + std::min(src.size(), dest_len));
            expected.resize(dest_len, 0);
            EXPECT_EQ(out, expected);
        }
    }
}

// picola_mono refuses on its own what it cannot run, and says so; 250 Hz is the lowest rate run.
TEST(TimeScaleTest, PicolaMonoRefusals)
{
    struct Case {
        double rate;
        int bits, sample_rate;
        int ran;
        const char* line;
    };
    const Case cases[] = {
        {-1.0, 16, RATE, 0, "Error : illeagal compansion rate!\n"},
        {0.0, 16, RATE, 0, "Error : illeagal compansion rate!\n"},
        {1.0, 16, RATE, 0, "Error : illeagal compansion rate!\n"},
        {NAN, 16, RATE, 0, "Error : illeagal compansion rate!\n"},
        {0.8, 16, 100, 0, "Error : unsupported sample rate!\n"},
        {0.8, 24, RATE, 0, ""},
        {0.8, 16, 250, 1, ""},
        {1.25, 8, 250, 1, ""},
    };
    std::vector<int32_t> tone = sine(20, 12000, 250, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", " << c.bits << " bits, " << c.sample_rate << " Hz");
        Bytes in = c.bits == 16 ? pcm16(tone) : Bytes(6000, 0x80);
        Bytes out(size_t(double(in.size()) * 2), 0);
        SampleSource source = {in.data(), int32_t(in.size()), 0};
        SampleSink sink = {out.data(), int32_t(out.size()), 0};
        testing::internal::CaptureStdout();
        EXPECT_EQ(picola_mono(&source, &sink, c.bits, c.rate, c.sample_rate), c.ran);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        if (c.ran) {
            EXPECT_NEAR(sink.pos, int32_t(c.rate * double(in.size())), 40);
        } else {
            EXPECT_EQ(sink.pos, 0);
        }
    }
}

// The fast searches must give the plain search's lag on every signal, including those where
// several lags share the smallest sum (the smaller wins) and whatever lag is measured first.
TEST(TimeScaleTest, PitchSearchAgreesWithPlainSearch)
{
    struct Case {
        const char* what;
        std::vector<int32_t> x;
        int32_t lo, hi, window;
    };
    std::vector<int32_t> binary = noise(200, 1, 9);
    for (auto& v : binary) v = v > 0;
    std::vector<int32_t> extremes(25600);
    for (size_t i = 0; i < extremes.size(); ++i) extremes[i] = i % 2 ? 32767 : -32768;
    std::vector<int32_t> tone = sine(173, 12000, RATE, N);
    std::vector<int32_t> voiced = sine(140, 9000, RATE, N);
    std::vector<int32_t> hum = noise(N, 2000, 21);
    for (size_t i = 0; i < voiced.size(); ++i) {
        voiced[i] += int32_t(5000 * std::sin(i * 0.19) + 2000 * std::sin(i * 0.43));
        hum[i] += tone[i];
    }
    std::vector<Case> cases = {
        {"silence: every sum 0", std::vector<int32_t>(N, 0), 88, 367, 367},
        {"exact period 100, also 200 and 300", periodic(sine(220.5, 20000, RATE, 100), N), 88, 367, 367},
        {"exact period 50, below the range", periodic(sine(441, 20000, RATE, 50), N), 88, 367, 367},
        {"tone of 127.5 samples", tone, 88, 367, 367},
        {"tone with overtones", voiced, 88, 367, 367},
        {"tone in noise", hum, 88, 367, 367},
        {"full-range noise", noise(N, 32767, 1), 88, 367, 367},
        {"quiet noise", noise(N, 3, 2), 88, 367, 367},
        {"8-bit steps", [] { auto v = noise(N, 127, 4); for (auto& s : v) s *= 256; return v; }(), 88, 367, 367},
        {"0/1 noise: many equal sums", binary, 1, 60, 40},
        {"window shorter than a block", noise(100, 32767, 6), 10, 50, 7},
        {"window not a multiple of a block", noise(300, 32767, 7), 20, 150, 149},
        {"one lag", noise(100, 32767, 8), 30, 30, 50},
        {"empty range", noise(100, 32767, 8), 30, 29, 50},
        {"largest sums: 12800 x 65535", extremes, 12790, 12800, 12800},
    };
    std::mt19937 rng(17);
    for (int k = 0; k < 200; ++k) {
        int32_t lo = int32_t(rng() % 100), hi = lo + int32_t(rng() % 120), window = int32_t(rng() % 150);
        int32_t amplitude = int32_t(1 + rng() % 32767);
        cases.push_back({"random", noise(window + hi + 1, amplitude, rng()), lo, hi, window});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", lags " << c.lo << ".." << c.hi << ", window " << c.window);
        ASSERT_GE(c.x.size(), size_t(c.window + std::max(c.lo, c.hi)));
        const int32_t plain = find_pitch_period_plain(c.lo, c.hi, c.window, c.x.data());
        EXPECT_EQ(find_pitch_period(c.lo, c.hi, c.window, c.x.data()), plain);
        for (int32_t first : {c.lo, c.hi, (c.lo + c.hi) / 2, plain, plain + 1, plain - 1, c.lo - 5, c.hi + 5})
            EXPECT_EQ(find_pitch_period_from(c.lo, c.hi, c.window, c.x.data(), first), plain) << "first " << first;
    }
    EXPECT_EQ(find_pitch_period_plain(88, 367, 367, periodic(sine(220.5, 20000, RATE, 100), N).data()), 100);
    EXPECT_EQ(find_pitch_period_plain(88, 367, 367, std::vector<int32_t>(N, 0).data()), 88);
}

} // namespace
