// もう一度: the upper verse of the card read last once more, and the game going on as before.
#include <gtest/gtest.h>

#include <vector>

#include "app/commands.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/reading_order.h"
#include "platform/headless/headless.h"
#include "reading/export.h"
#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

// A game of the three-card set 7, 55, 3 (positions 1, 2, 3), read up to the position by steps.
void read_up_to(const char* folder, int32_t position)
{
    reset_program_state(folder);
    use_three_card_game(0);
    g_settings.button_to_read = 0;
    for (int32_t i = 0; i < position; i++) {
        // Each pass reads one step to its end, which moves the position on by one; with position 0
        // the loop is skipped and the game stays at its start.
        press_read();
        play_wave_to_end();
    }
    // A failed ASSERT leaves only this helper, so the calling test would still run on from the
    // wrong position.
    ASSERT_EQ(g_reading_position, position);
}

}  // namespace

TEST(ReadAgain, ReadsTheUpperVerseOfTheCardReadLastAndTheGameGoesOn)
{
    read_up_to("read-again", 2);
    std::string saved = read_text(g_app_paths.position_path);
    // Writes made so far; clips_written(writes) then lists only what the presses below send out.
    size_t writes = headless_wave_writes().size();
    // Pressed twice quickly: the second starts it again; one verse plays.
    on_command(COMMAND_READ_AGAIN, 0);
    on_command(COMMAND_READ_AGAIN, 0);
    // Notices left over from the first press must not end the playback that the second one
    // started.
    deliver_wave_notices();
    EXPECT_EQ(g_playback_state, ReadingAgain);
    EXPECT_EQ(headless_wave_playing().size(), 1u);
    play_wave_to_end();
    // Both presses wrote card 55's upper verse, so two writes are listed although only one was
    // left playing.
    EXPECT_EQ(describe(clips_written(writes)), describe(std::vector<ClipId>{{55, 1}, {55, 1}}));
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_FALSE(wave_device_is_open());
    EXPECT_EQ(g_reading_position, 2);
    EXPECT_EQ(read_text(g_app_paths.position_path), saved);
    EXPECT_TRUE(headless_shown_boxes().empty());

    // The next press reads the next pair: card 55's lower verse, card 3's upper verse.
    writes = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(describe(clips_written(writes)), describe(std::vector<ClipId>{{55, 2}, {3, 1}}));
    play_wave_to_end();
    EXPECT_EQ(g_reading_position, 3);
}

TEST(ReadAgain, NothingAtTheStartDuringAStepOrTheMemorisationTime)
{
    enum When { AT_THE_START, LOWER_VERSE, AUTO_READ_WAIT, MEMORISATION, EXPORT };
    for (When when : {AT_THE_START, LOWER_VERSE, AUTO_READ_WAIT, MEMORISATION, EXPORT}) {
        SCOPED_TRACE(when);
        // Position 1 means a card has already been read, so in those cases the refusal comes from
        // the state set up below and not from having nothing to repeat.
        read_up_to("read-again-refused", when == AT_THE_START ? 0 : 1);
        // Not played to its end, so the step is still under way when the repeat is asked for.
        if (when == LOWER_VERSE) press_read();
        if (when == AUTO_READ_WAIT) {
            set_menu_check(COMMAND_AUTO_READ, true);
            press_read();
            play_wave_to_end();
            ASSERT_TRUE(headless_timer_running(TIMER_AUTO_READ));
        }
        if (when == MEMORISATION) {
            memorisation_command();
            ASSERT_TRUE(memorisation_counting());
        }
        // Only the flag is set, with no real export; it is false in the other four cases.
        g_export_running = when == EXPORT;
        PlaybackState state = g_playback_state;
        size_t writes = headless_wave_writes().size();
        int32_t position = g_reading_position;
        // The query and the command are checked separately: read_again must itself do nothing,
        // even when called without asking first.
        EXPECT_FALSE(read_again_available());
        read_again();
        EXPECT_EQ(headless_wave_writes().size(), writes);
        EXPECT_EQ(g_playback_state, state);
        EXPECT_EQ(g_reading_position, position);
        g_export_running = false;
    }
}
