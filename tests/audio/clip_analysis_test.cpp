// Loud frames against the silence threshold, and the head and tail silence of WAV files.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "audio/clip_analysis.h"
#include "base/settings.h"
#include "platform/headless/message_box.h"
#include "platform/headless/reset.h"
#include "support/test_support.h"

// Full scale is the largest positive sample of the width. At 16 bits, 32767 * 0.5 = 16383.5 gives
// 16383; at 8 bits, 127 * 0.01 = 1.27 gives 1.
TEST(SilenceThreshold, FractionOfFullScaleTruncated)
{
    EXPECT_EQ(silence_threshold(16, 0.01), 327);
    EXPECT_EQ(silence_threshold(8, 0.01), 1);
    EXPECT_EQ(silence_threshold(16, 0.0), 0);
    EXPECT_EQ(silence_threshold(16, 0.5), 16383);
    EXPECT_EQ(silence_threshold(24, 0.01), 83886);
}

TEST(LoudFrameScans, FirstAndLastLoudFrame)
{
    //                         0     1     2    3     4     5
    Bytes mono = pcm16({0, 10, 400, 0, -500, 3});
    // Arguments and results are byte offsets, not sample indexes: 400 is sample 2, so byte 4. The
    // forward scan takes an end limit, the backward one the start of the frame it tries first.
    EXPECT_EQ(find_first_loud(mono.data(), 12, 16, 1, 327), 4);
    EXPECT_EQ(find_last_loud(mono.data(), 10, 16, 1, 327), 8);
    // Nothing loud: the limit rounded up to whole frames; the first negative offset.
    EXPECT_EQ(find_first_loud(mono.data(), 3, 16, 1, 1000), 4);
    EXPECT_EQ(find_first_loud(mono.data(), 0, 16, 1, 1000), 0);
    EXPECT_EQ(find_first_loud(mono.data(), -6, 16, 1, 1000), 0);
    // The backward scan steps a frame at a time (10, 8, ... 0, -2), so any negative result means
    // that nothing was loud.
    EXPECT_EQ(find_last_loud(mono.data(), 10, 16, 1, 1000), -2);
    // The limit is 30000 because the pair at byte 3 joins the high byte of 10 with the low byte of
    // 400 and reads as 0x9000, magnitude 28672.
    EXPECT_EQ(find_last_loud(mono.data(), 9, 16, 1, 30000), -1);  // odd offsets straddle samples
    EXPECT_EQ(find_last_loud(mono.data(), -4, 16, 1, 0), -4);
    // Stereo level is the mean of two magnitudes: 400/-200 -> 300, 400/-300 -> 350.
    Bytes stereo = pcm16({400, -200, 400, -300});
    EXPECT_EQ(find_first_loud(stereo.data(), 8, 16, 2, 327), 4);
    // 8 bits at the default threshold: any byte but 0x80 is loud.
    Bytes eight = {0x80, 0x80, 0x81, 0x80, 0x7F, 0x80};
    // A level equal to the threshold counts as loud: 0x81 lies 1 from the midpoint 0x80, and the
    // threshold is 1.
    EXPECT_EQ(find_first_loud(eight.data(), 6, 8, 1, silence_threshold(8, 0.01)), 2);
    EXPECT_EQ(find_last_loud(eight.data(), 5, 8, 1, silence_threshold(8, 0.01)), 4);
    // An unsupported width has no loud frame and no endless loop.
    EXPECT_EQ(find_first_loud(eight.data(), 6, 12, 1, 0), 6);
    EXPECT_EQ(find_last_loud(eight.data(), 5, 12, 1, 0), -1);
}

namespace {

// The defaults are values no case expects, so an output left unwritten fails its comparison. Small
// negative tails are valid results.
struct Report {
    int result;
    double head = -99, tail = -99, total = -99;
    int32_t channels = 0, rate = 0, bits = 0;
};

// Reads with the global threshold, so a caller must set it first. Each call overwrites the same
// scratch file.
Report report(const Bytes& file)
{
    std::string path = scratch_path("report.wav");
    write_bytes(path, file);
    Report r;
    r.result = read_wav_file(path.c_str(), g_settings.threshold, &r.head, &r.tail, &r.total, &r.channels, &r.rate, &r.bits);
    return r;
}

}  // namespace

// Both head and tail are the start of a loud frame, in seconds from the beginning; tail is not the
// length of the closing silence. At 44100 bytes a second, byte 22050 gives 0.5 for both.
TEST(ReadWavFile, HeadTailAndTotalInSeconds)
{
    reset_settings();
    const PcmFormat mono{16, 22050, 1};
    Bytes one_loud(44100, 0);
    one_loud[22050] = 0x00;
    one_loud[22051] = 0x10;  // 4096 at byte 22050
    Bytes first_loud(44100, 0);
    first_loud[1] = 0x7F;
    struct Case {
        const char* name;
        Bytes file;
        double threshold, head, tail, total;
    } cases[] = {
        {"one loud frame at byte 22050", make_wav(mono, one_loud), 0.01, 0.5, 0.5, 1.0},
        {"first sample loud", make_wav(mono, first_loud), 0.01, 0.0, 0.0, 1.0},
        {"nothing loud", make_wav(mono, Bytes(44100, 0)), 0.01, 44100 / 44100.0, -2 / 44100.0, 1.0},
        {"nothing loud, odd length", make_wav(mono, Bytes(44101, 0)), 0.01, 44102 / 44100.0, -1 / 44100.0,
         44101 / 44100.0},
        {"threshold 0: everything loud", make_wav(mono, Bytes(44100, 0)), 0.0, 0.0, 44098 / 44100.0, 1.0},
        {"stereo 8-bit", make_wav({8, 8000, 2}, {0x80, 0x80, 0x90, 0x80, 0x80, 0x80, 0x80, 0x80}), 0.01,
         2 / 16000.0, 2 / 16000.0, 8 / 16000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.threshold = c.threshold;
        Report r = report(c.file);
        ASSERT_EQ(r.result, 1);
        EXPECT_DOUBLE_EQ(r.head, c.head);
        EXPECT_DOUBLE_EQ(r.tail, c.tail);
        EXPECT_DOUBLE_EQ(r.total, c.total);
    }
    // The loop changed the shared threshold, so the defaults are restored before the format check
    // and for later tests.
    reset_settings();
    Report r = report(make_wav(mono, one_loud));
    EXPECT_EQ(r.channels, 1);
    EXPECT_EQ(r.rate, 22050);
    EXPECT_EQ(r.bits, 16);
}

TEST(ReadWavFile, FailsOnFilesItCannotUse)
{
    reset_settings();
    EXPECT_EQ(read_wav_file(scratch_path("none.wav").c_str(), 0.01, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // Clears the recorded boxes, so the count below covers the truncated file alone.
    headless_reset();
    EXPECT_EQ(report(Bytes{'R', 'I', 'F', 'F'}).result, 0);
    EXPECT_EQ(headless_shown_boxes().size(), 1u);  // the reader said why
    EXPECT_EQ(report(make_wav({16, 22050, 1}, {})).result, 0);
    EXPECT_EQ(report(make_wav({12, 22050, 1}, Bytes(100, 1))).result, 0);  // no whole-byte samples
    EXPECT_EQ(report(make_wav({16, 0, 1}, Bytes(100, 1))).result, 0);       // no time
}

TEST(ReadWavFile, ALyingDataSizeReadsOnlyWhatTheFileHolds)
{
    reset_settings();
    Bytes file = make_wav({16, 22050, 1}, pcm16({0, 0, 5000, 0}));
    // Bytes 40 to 43 hold the data size, low byte first: 0x7FFFFFF0.
    file[40] = 0xF0;
    file[41] = 0xFF;
    file[42] = 0xFF;
    file[43] = 0x7F;  // about 2 GiB declared, 8 bytes held
    Report r = report(file);
    ASSERT_EQ(r.result, 1);
    EXPECT_DOUBLE_EQ(r.head, 4 / 44100.0);
    EXPECT_DOUBLE_EQ(r.tail, 4 / 44100.0);
    // The total follows the 8 bytes held; the declared size would give over 48000 seconds.
    EXPECT_DOUBLE_EQ(r.total, 8 / 44100.0);
}
