// The lead-in: silence in front of the first verse of every playback, for a wireless speaker that
// wakes on the first samples. The verses behind it, and so every pause between them, stay byte for
// byte what they are without it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/settings.h"
#include "cards/reading_order.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/wave_device.h"
#include "reading/playback_state.h"
#include "reading/preview.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

// What a player does that plays something, from a fresh game.
enum Path {
    STEP_AT_START,      // the prelude's step
    STEP_LATER,         // the step from card 7 to card 55
    BEGINNER_AT_START,  // the prelude, then card 7 whole
    BEGINNER_LATER,     // card 55 whole
    PREVIEW_UPPER,
    PREVIEW_LOWER,
    TRY,         // 試す of 読み上げの設定
    READ_AGAIN,  // もう一度
    TAKE,        // 試聴 of a take in the studio
};

struct PathCase {
    Path path;
    const char* name;
    int first_header;  // the header of the first verse
};

const PathCase PATHS[] = {
    {STEP_AT_START, "the prelude's step", SIMONOKU_HEADER},
    {STEP_LATER, "a step", SIMONOKU_HEADER},
    {BEGINNER_AT_START, "a beginner's first step", SIMONOKU_HEADER},
    {BEGINNER_LATER, "a beginner's step", KAMINOKU_HEADER},
    {PREVIEW_UPPER, "a preview of the upper verse", KAMINOKU_HEADER},
    {PREVIEW_LOWER, "a preview of the lower verse", SIMONOKU_HEADER},
    {TRY, "試す", SIMONOKU_HEADER},
    {READ_AGAIN, "もう一度", KAMINOKU_HEADER},
    {TAKE, "a take's 試聴", SIMONOKU_HEADER},
};

// A game of the three-card set 7, 55, 3 read up to the position with the lead-in set; the index
// of the first write of what follows.
size_t game_at(int32_t position, double lead_in, bool beginner)
{
    reset_program_state("lead-in");
    use_three_card_game(0);
    g_settings.button_to_read = 0;
    g_settings.lead_in_silence = lead_in;
    g_settings.beginner_reading = beginner ? 1 : 0;
    for (int32_t i = 0; i < position; i++) {
        press_read();
        play_wave_to_end();
    }
    choose_next_position();
    return headless_wave_writes().size();
}

// Does what the path does with the lead-in set, the device refusing the writes of one header
// (-1: none); the writes it made.
std::vector<HeadlessWaveWrite> play(Path path, double lead_in, int refused_header = -1)
{
    bool beginner = path == BEGINNER_AT_START || path == BEGINNER_LATER;
    bool later = path == STEP_LATER || path == BEGINNER_LATER || path == READ_AGAIN || path == TAKE;
    size_t from = game_at(later ? 1 : 0, lead_in, beginner);
    headless_wave_refuse_header(refused_header);
    Settings window_values = g_settings;
    ClipRequest take;
    take.path = std::string(g_app_paths.base_dir) + "\\@test\\tv_007_2.ogg";
    switch (path) {
    case STEP_AT_START:
    case STEP_LATER:
    case BEGINNER_AT_START:
    case BEGINNER_LATER: press_read(); break;
    case PREVIEW_UPPER: press_preview(false); break;
    case PREVIEW_LOWER: press_preview(true); break;
    case TRY: try_reading_settings(window_values); break;
    case READ_AGAIN: read_again(); break;
    case TAKE: play_studio_take(take, SIMONOKU); break;
    }
    const std::vector<HeadlessWaveWrite>& writes = headless_wave_writes();
    return std::vector<HeadlessWaveWrite>(writes.begin() + (std::ptrdiff_t)from, writes.end());
}

}  // namespace

TEST(LeadIn, FramesOfTheSetting)
{
    struct {
        double seconds;
        int rate;
        int64_t frames;
    } cases[] = {
        {0.0, 22050, 0},
        {-0.5, 22050, 0},  // config.txt may hold a negative value: no lead-in
        {std::nan(""), 22050, 0},
        {0.05, 44100, 2205},  // one step of the up-down
        {0.5, 22050, 11025},
        {2.0, 48000, 96000},
        {2.01, 48000, 96000},  // beyond the window's range, from config.txt: the longest lead-in
        {1e300, 48000, 96000},
        {0.5, 0, 0},
        // 0.15 is a little below 0.15 as a double; rounded, it is not one frame short.
        {0.15, 44100, 6615},
    };
    for (auto& c : cases)
        EXPECT_EQ(lead_in_frames(c.seconds, c.rate), c.frames) << c.seconds << " s at " << c.rate;
}

// Every path puts the lead-in's silence first, on its own header, and then exactly the writes it
// makes without one; without the setting nothing changes.
TEST(LeadIn, GoesInFrontOfTheFirstVerseOfEveryPlayback)
{
    for (const PathCase& c : PATHS) {
        SCOPED_TRACE(c.name);
        std::vector<HeadlessWaveWrite> plain = play(c.path, 0);
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(plain[0].header, c.first_header);
        for (const HeadlessWaveWrite& write : plain) EXPECT_NE(write.header, LEAD_IN_HEADER);

        std::vector<HeadlessWaveWrite> led = play(c.path, 0.5);
        ASSERT_EQ(led.size(), plain.size() + 1);
        EXPECT_EQ(led[0].header, LEAD_IN_HEADER);
        // 16-bit mono at the test voice's rate: 0.5 s is 11025 frames of zero.
        EXPECT_EQ(led[0].bytes, Bytes((size_t)TEST_VOICE_RATE / 2 * 2, 0));
        for (size_t i = 0; i < plain.size(); i++) {
            EXPECT_EQ(led[i + 1].header, plain[i].header) << "write " << i;
            EXPECT_TRUE(led[i + 1].bytes == plain[i].bytes) << "write " << i << " differs";
        }
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

// The lead-in's notice moves nothing on: a step with it reads the same pair, in the same states,
// and ends where it ends without it.
TEST(LeadIn, ItsNoticeEndsNothing)
{
    for (bool beginner : {false, true}) {
        SCOPED_TRACE(beginner ? "beginner" : "match");
        game_at(1, 0.25, beginner);
        press_read();
        PlaybackState first = beginner ? ReadingKaminoku : ReadingSimonoku;
        EXPECT_EQ(g_playback_state, first);
        finish_wave_buffer();  // the lead-in
        EXPECT_EQ(g_playback_state, first);
        EXPECT_EQ(g_reading_position, 1);
        play_wave_to_end();
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_EQ(g_reading_position, 2);
        // Open and idle for the next step, as after a step without the lead-in.
        EXPECT_TRUE(wave_device_is_open());
        EXPECT_EQ(wave_buffers_pending(), 0);
    }
    // A press while the lead-in plays stops the step, as during its lower verse.
    game_at(1, 0.25, false);
    press_read();
    press_read();
    deliver_wave_notices();
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_EQ(g_reading_position, 1);
    EXPECT_FALSE(wave_device_is_open());
}

// When the device takes the lead-in and refuses the verse behind it, the device is taken as gone
// at once: the playback ends, and the lead-in's late notice waits for nothing.
TEST(LeadIn, ALeadInWithoutItsVersesEndsThePlaybackAtItsNotice)
{
    for (const PathCase& c : PATHS) {
        SCOPED_TRACE(c.name);
        std::vector<HeadlessWaveWrite> writes = play(c.path, 0.5, c.first_header);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].header, LEAD_IN_HEADER);
        int32_t position = g_reading_position;
        finish_wave_buffer();
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_FALSE(wave_device_is_open());
        EXPECT_EQ(g_reading_position, position) << "a step the players did not hear is read again";
    }
}

// A verse without a recording plays nothing, and no silence goes out in front of nothing.
TEST(LeadIn, NoLeadInInFrontOfAnAbsentVerse)
{
    size_t before = game_at(1, 0.5, false);
    release_clip(g_live_pair, SIMONOKU);
    release_clip(g_live_pair, KAMINOKU);
    open_wave_output(Reading);
    EXPECT_EQ(headless_wave_writes().size(), before);
    EXPECT_EQ(wave_buffers_pending(), 0);
}
