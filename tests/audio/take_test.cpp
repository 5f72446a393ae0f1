// Trimming, level and clipping of the studio's takes.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/take.h"

namespace {

// A 16-bit take: frames of silence, then loud frames (a square of the given amplitude), then
// silence; channel gives which channel of a stereo take is loud (-1: both, mono: ignored).
std::vector<int16_t> take_of(int channels, size_t before, size_t loud, size_t after, int16_t amplitude,
                             int channel = -1)
{
    std::vector<int16_t> s((before + loud + after) * size_t(channels), 0);
    // The sign flips on the frame's index, even frames negative and odd ones positive, so the
    // absolute level of a loud channel is the amplitude in each loud frame. When both channels are
    // loud they share the sign within a frame.
    for (size_t f = before; f < before + loud; ++f)
        for (int c = 0; c < channels; ++c)
            if (channel < 0 || channel == c) s[f * size_t(channels) + size_t(c)] = (f % 2) ? amplitude : int16_t(-amplitude);
    return s;
}

PcmFormat format_of(int rate, int channels)
{
    PcmFormat f;
    f.sample_rate = rate;
    f.channels = channels;
    return f;
}

}  // namespace

// The expected span is the loud stretch widened by 0.3 s before and 0.5 s after, 13230 and 22050
// frames at 44100 Hz, then held within the take. With 44100 silent frames, 1000 loud and 10
// silent, the end would be 45100 + 22050, so it stops at 45110, the take's length.
TEST(Take, TrimKeepsTheMarginsAroundTheLoudFramesWithinTheTake)
{
    // THRESHOLD 0.01 makes 327 the quietest loud level at 16 bits.
    struct Case {
        const char* what;
        int rate, channels;
        size_t before, loud, after;
        int16_t amplitude;
        int channel;
        bool kept;
        // Frame indices, not sample indices, with end one past the last frame kept. Both are 0
        // when nothing is loud.
        size_t first, end;
    } cases[] = {
        {"a verse in the middle: 0.3 s before, 0.5 s after", 44100, 1, 44100, 44100, 44100, 10000, -1, true,
         44100 - 13230, 88200 + 22050},
        {"other rates round the margins to whole frames", 22050, 1, 22050, 100, 22050, 10000, -1, true, 22050 - 6615,
         22150 + 11025},
        {"loud from the first frame: nothing to keep before it", 44100, 1, 0, 1000, 44100, 10000, -1, true, 0, 1000 + 22050},
        {"a short lead keeps the whole lead", 44100, 1, 100, 1000, 44100, 10000, -1, true, 0, 1100 + 22050},
        {"loud to the last frame: the take's end", 44100, 1, 44100, 1000, 0, 10000, -1, true, 44100 - 13230, 45100},
        {"a short trail keeps the whole trail", 44100, 1, 44100, 1000, 10, 10000, -1, true, 44100 - 13230, 45110},
        {"exactly at the threshold is loud", 44100, 1, 44100, 10, 44100, 327, -1, true, 44100 - 13230,
         44110 + 22050},
        {"just under the threshold is silence", 44100, 1, 44100, 10, 44100, 326, -1, false, 0, 0},
        {"a take of zeros", 44100, 1, 44100, 0, 0, 0, -1, false, 0, 0},
        {"an empty take", 44100, 1, 0, 0, 0, 0, -1, false, 0, 0},
        {"stereo: the mean of the two channels, one loud at twice the threshold", 44100, 2, 44100, 10, 44100, 654, 1,
         true, 44100 - 13230, 44110 + 22050},
        {"stereo: one channel at the threshold makes only half of it", 44100, 2, 44100, 10, 44100, 327, 0, false, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> take = take_of(c.channels, c.before, c.loud, c.after, c.amplitude, c.channel);
        TakeSpan span;
        // Neither 99 is an expected value, so a refused take passes only if trim_take itself sets
        // the span to 0, 0.
        span.first = span.end = 99;
        const size_t frames = take.size() / size_t(c.channels);
        EXPECT_EQ(trim_take(format_of(c.rate, c.channels), take.data(), frames, 0.01, &span), c.kept);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.end, c.end);
    }
}

// The expected levels follow 20 * log10(peak / 32767): 16384 gives -6.02 and 1 gives -90.3. Zeros
// have no logarithm, so they must give the fixed TAKE_SILENT_DBFS.
TEST(Take, TheMeterShowsThePeakInDbfsAndClippingIsFullScaleEitherWay)
{
    const std::vector<int16_t> full = {0, 32767, -5}, half = {-16384, 2}, zeros = {0, 0}, floor = {1};
    EXPECT_DOUBLE_EQ(peak_dbfs(full.data(), full.size()), 0.0);
    EXPECT_NEAR(peak_dbfs(half.data(), half.size()), -6.02, 0.01);
    EXPECT_EQ(peak_dbfs(zeros.data(), zeros.size()), TAKE_SILENT_DBFS);
    EXPECT_NEAR(peak_dbfs(floor.data(), floor.size()), -90.3, 0.01);
    // The range is lopsided: clipping starts at 32767 upwards but at -32768 downwards, so 32766
    // and -32767 are the last unclipped values on each side.
    const std::vector<int16_t> negative = {-32768}, loudest_negative_unclipped = {-32767, 32766};
    EXPECT_DOUBLE_EQ(peak_dbfs(negative.data(), 1), 0.0);  // -32768 is a step past full scale
    EXPECT_TRUE(take_clipped(full.data(), full.size()));
    EXPECT_TRUE(take_clipped(negative.data(), 1));
    EXPECT_FALSE(take_clipped(loudest_negative_unclipped.data(), 2));
    // A count of 1 covers only the leading 0, so the 32767 behind it must not be seen.
    EXPECT_FALSE(take_clipped(full.data(), 1));
}

TEST(Take, ANewVoiceTriesMonoAtTheCdRateFirstThenTheNearestRates)
{
    std::vector<PcmFormat> formats = take_format_candidates();
    // This has to end the test on failure, since formats[0] and formats[1] are read next.
    ASSERT_GE(formats.size(), 2u);
    EXPECT_EQ(formats[0].sample_rate, 44100);
    EXPECT_EQ(formats[0].channels, 1);
    EXPECT_EQ(formats[1].sample_rate, 48000);
    bool stereo_seen = false;
    for (const PcmFormat& f : formats) {
        EXPECT_EQ(f.bits_per_sample, 16);
        if (f.channels == 2) stereo_seen = true;
        else EXPECT_FALSE(stereo_seen) << "every mono format comes before stereo";
    }
    // The limit is one minute counted in frames, 2646000 at this rate.
    EXPECT_EQ(take_max_frames(formats[0]), 44100u * 60u);
}
