// The beginner's reading: each step reads a card whole, upper verse, the pause, its lower verse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/reading_order.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "reading/playback_state.h"
#include "reading/sequencer.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

std::vector<ClipId> clips_in(const std::vector<LoudSegment>& sounds) { return clips_of(sounds); }

}  // namespace

TEST(BeginnerReading, EachStepReadsACardWholeWithTheExactPause)
{
    reset_program_state("beginner");
    use_three_card_game(0);
    HeadlessMenuItem item;
    item.command = COMMAND_BEGINNER;
    headless_menu().push_back(item);
    on_command(COMMAND_BEGINNER, 0);
    EXPECT_TRUE(has_check_mark(COMMAND_BEGINNER));
    EXPECT_EQ(read_text(g_app_paths.config_path), "BEGINNER_READING = 1\r\n");
    g_settings.button_to_read = 0;
    g_settings.ma_simonoku = 0.75;
    const int64_t pause = (int64_t)(0.75 * TEST_VOICE_RATE);

    // The first step: the prelude as in a match, then the first card whole.
    press_read();
    EXPECT_EQ(g_playback_state, ReadingSimonoku);
    std::vector<LoudSegment> sounds = sounds_written(0);
    ASSERT_EQ(describe(clips_in(sounds)), describe(std::vector<ClipId>{{0, 2}, {7, 1}, {7, 2}}));
    EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, pause);
    EXPECT_EQ(sounds[2].first_loud - sounds[1].last_loud, pause);
    finish_wave_buffer();
    // The upper verse is never cut short, nor the lower verse after it.
    EXPECT_EQ(g_playback_state, ReadingKaminoku);
    press_read();
    EXPECT_EQ(g_playback_state, ReadingKaminoku);
    play_wave_to_end();
    EXPECT_EQ(g_reading_position, 1);
    EXPECT_EQ(read_text(g_app_paths.position_path), "001");
    EXPECT_EQ(window_title(), u8("ひなれこた ( 1 / 3 ) "));

    // The next press reads the next card whole.
    size_t writes = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(g_playback_state, ReadingKaminoku);
    sounds = sounds_written(writes);
    ASSERT_EQ(describe(clips_in(sounds)), describe(std::vector<ClipId>{{55, 1}, {55, 2}}));
    EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, pause);
    play_wave_to_end();
    EXPECT_EQ(g_reading_position, 2);
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_TRUE(headless_shown_boxes().empty());

    // Turned off, the next step is a match step again: card 55's lower verse, card 3's upper.
    on_command(COMMAND_BEGINNER, 0);
    EXPECT_EQ(read_text(g_app_paths.config_path), "BEGINNER_READING = 0\r\n");
    writes = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(describe(clips_in(sounds_written(writes))), describe(std::vector<ClipId>{{55, 2}, {3, 1}}));
}
