#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/clip_preparation.h"
#include "platform/headless/wave_device.h"
#include "platform/wave_device.h"
#include "reading/playback_state.h"
#include "reading/reading_clips.h"
#include "reading/wave_output.h"
#include "support/program_state.h"
#include "support/test_support.h"

// Fills a buffer with the bytes 1, 2, 3, ... (a heap block, as clip preparation leaves it).
static void fill_buffer(ClipBuffer& buffer, int32_t size, int32_t length, int32_t start, uint8_t first = 1)
{
    free(buffer.data);
    buffer.data = (uint8_t*)malloc((size_t)size);
    for (int32_t i = 0; i < size; i++) buffer.data[i] = (uint8_t)(first + i);
    buffer.length = length;
    buffer.start = start;
}

// The bytes first + from .. first + to - 1, as fill_buffer writes them.
static Bytes run(int32_t from, int32_t to, uint8_t first = 1)
{
    Bytes bytes;
    for (int32_t i = from; i < to; i++) bytes.push_back((uint8_t)(first + i));
    return bytes;
}

// Hands the posted notices to the output as the main window would; how many it accepted.
static int accepted_notices()
{
    int accepted = 0;
    for (int header : headless_take_wave_notices()) accepted += accept_wave_notice(header) ? 1 : 0;
    return accepted;
}

TEST(WaveOutput, StopWithoutDeviceOnlySetsIdle)
{
    reset_program_state("wave-stop");
    g_playback_state = ReadingKaminoku;
    stop_wave_output();
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_EQ(headless_wave_opens(), 0);
    EXPECT_EQ(headless_wave_closes(), 0);
    EXPECT_TRUE(headless_wave_unprepares().empty());
    EXPECT_TRUE(headless_take_wave_notices().empty());
}

TEST(WaveOutput, PlaysFromTheStartOffsetToTheLength)
{
    struct {
        int32_t length, start;
        Bytes played;
        const char* why;
    } cases[] = {
        {8, 0, run(0, 8), "whole buffer"},
        {8, 3, run(3, 8), "from the offset"},
        {5, 2, run(2, 5), "length shorter than the block"},
        // Nothing to play goes out as one frame of silence (16-bit mono here): a device need
        // not take an empty buffer, and its notice keeps the sequence.
        {8, 8, Bytes(2, 0), "offset at the end: nothing"},
        {8, 9, run(0, 8), "offset beyond the length: the whole buffer from its first byte"},
        {-4, 0, Bytes(2, 0), "negative length plays as nothing"},
        {-4, 2, Bytes(2, 0), "negative length, offset beyond it: still nothing"},
    };
    for (auto& c : cases) {
        reset_program_state("wave-offset");
        fill_buffer(g_live_pair.simonoku, 8, c.length, c.start);
        open_wave_output(SimonokuOnly);
        ASSERT_EQ(headless_wave_writes().size(), 1u) << c.why;
        EXPECT_EQ(headless_wave_writes()[0].header, SIMONOKU_HEADER) << c.why;
        EXPECT_EQ(headless_wave_writes()[0].bytes, c.played) << c.why;
        EXPECT_EQ(wave_buffers_pending(), 1) << c.why;
    }
}

TEST(WaveOutput, ModesQueueTheirBuffersInOrderAndStopAtAnAbsentOne)
{
    struct {
        PlaybackMode mode;
        bool kaminoku, simonoku;  // present
        std::vector<int> headers;
    } cases[] = {
        {Reading, true, true, {SIMONOKU_HEADER, KAMINOKU_HEADER}},
        {Reading, false, true, {SIMONOKU_HEADER}},
        {Reading, true, false, {}},  // an absent lower verse keeps the upper one back too
        {KaminokuOnly, true, true, {KAMINOKU_HEADER}},
        {SimonokuOnly, true, true, {SIMONOKU_HEADER}},
        {KaminokuOnly, false, true, {}},
    };
    for (auto& c : cases) {
        reset_program_state("wave-modes");
        if (c.kaminoku) fill_buffer(g_live_pair.kaminoku, 4, 4, 0, 100);
        if (c.simonoku) fill_buffer(g_live_pair.simonoku, 6, 6, 0, 200);
        g_live_pair.device_format = {16, 44100, 2};
        open_wave_output(c.mode);
        std::string row = "mode " + std::to_string(c.mode) + " kaminoku " + std::to_string(c.kaminoku) +
                          " simonoku " + std::to_string(c.simonoku);
        int bits, rate, channels;
        headless_wave_format(&bits, &rate, &channels);
        EXPECT_EQ(rate, 44100) << row;
        EXPECT_EQ(channels, 2) << row;
        std::vector<int> headers;
        for (const HeadlessWaveWrite& write : headless_wave_writes()) {
            headers.push_back(write.header);
            EXPECT_EQ(write.bytes, write.header == KAMINOKU_HEADER ? run(0, 4, 100) : run(0, 6, 200)) << row;
        }
        EXPECT_EQ(headers, c.headers) << row;
        EXPECT_EQ(wave_buffers_pending(), (int)c.headers.size()) << row;
        // Every queued buffer comes back with exactly one notice, and nothing more is pending.
        headless_wave_finish(2);
        EXPECT_EQ(accepted_notices(), (int)c.headers.size()) << row;
        EXPECT_EQ(wave_buffers_pending(), 0) << row;
    }
}

TEST(WaveOutput, RefusedWriteIsNotCountedAsPending)
{
    reset_program_state("wave-refused");
    fill_buffer(g_live_pair.kaminoku, 4, 4, 0);
    fill_buffer(g_live_pair.simonoku, 4, 4, 0);
    headless_wave_fail_write(true);
    open_wave_output(Reading);
    EXPECT_TRUE(wave_device_is_open());
    EXPECT_EQ(wave_buffers_pending(), 0);
}

TEST(WaveOutput, NoticesOfAStoppedPlaybackAreNotCountedForTheNext)
{
    // Notices of the stopped playback may be posted before the stop (finished) or by its reset.
    for (int finished_before_stop : {0, 1, 2}) {
        reset_program_state("wave-stale");
        fill_buffer(g_live_pair.kaminoku, 4, 4, 0);
        fill_buffer(g_live_pair.simonoku, 4, 4, 0);
        open_wave_output(Reading);
        headless_wave_finish(finished_before_stop);
        stop_wave_output();
        EXPECT_EQ(headless_wave_closes(), 1);
        open_wave_output(Reading);
        EXPECT_EQ(wave_buffers_pending(), 2) << finished_before_stop;
        // The stopped playback's two notices arrive first and are refused.
        EXPECT_EQ(accepted_notices(), 0) << finished_before_stop;
        EXPECT_EQ(wave_buffers_pending(), 2) << finished_before_stop;
        headless_wave_finish(1);
        EXPECT_EQ(accepted_notices(), 1) << finished_before_stop;
        headless_wave_finish(1);
        EXPECT_EQ(accepted_notices(), 1) << finished_before_stop;
        EXPECT_EQ(wave_buffers_pending(), 0) << finished_before_stop;
    }
}

// A device left open and idle takes the next buffers in its format as it is; one in another
// format, or with a buffer still out, is closed and opened again, and what it still had out is
// never counted for the new playback.
TEST(WaveOutput, AnIdleDeviceInTheFormatIsNotOpenedAgain)
{
    struct {
        const char* why;
        PcmFormat next;
        int returned;  // buffers of the first playback whose notice came before the second
        bool stopped;  // stop_wave_output between the two
        int opens, closes;
    } cases[] = {
        {"idle, same format", {16, 44100, 1}, 2, false, 1, 0},
        {"idle, another rate", {16, 22050, 1}, 2, false, 2, 1},
        {"idle, another width", {24, 44100, 1}, 2, false, 2, 1},
        {"idle, another channel count", {16, 44100, 2}, 2, false, 2, 1},
        {"a buffer still out", {16, 44100, 1}, 1, false, 2, 1},
        {"stopped in between", {16, 44100, 1}, 2, true, 2, 1},
    };
    for (auto& c : cases) {
        reset_program_state("wave-idle");
        fill_buffer(g_live_pair.kaminoku, 4, 4, 0, 100);
        fill_buffer(g_live_pair.simonoku, 4, 4, 0, 200);
        g_live_pair.device_format = {16, 44100, 1};
        open_wave_output(Reading);
        headless_wave_finish(c.returned);
        EXPECT_EQ(accepted_notices(), c.returned) << c.why;
        if (c.returned == 2) idle_wave_output();
        if (c.stopped) stop_wave_output();
        g_live_pair.device_format = c.next;
        open_wave_output(Reading);
        EXPECT_EQ(headless_wave_opens(), c.opens) << c.why;
        EXPECT_EQ(headless_wave_closes(), c.closes) << c.why;
        int bits, rate, channels;
        headless_wave_format(&bits, &rate, &channels);
        EXPECT_EQ(bits, c.next.bits_per_sample) << c.why;
        EXPECT_EQ(rate, c.next.sample_rate) << c.why;
        EXPECT_EQ(channels, c.next.channels) << c.why;
        ASSERT_EQ(headless_wave_writes().size(), 4u) << c.why;
        EXPECT_EQ(headless_wave_playing(), (std::vector<int>{SIMONOKU_HEADER, KAMINOKU_HEADER})) << c.why;
        // Only the second playback's two notices count.
        EXPECT_EQ(wave_buffers_pending(), 2) << c.why;
        headless_wave_finish(2);
        EXPECT_EQ(accepted_notices(), 2) << c.why;
        EXPECT_EQ(wave_buffers_pending(), 0) << c.why;
    }
}
