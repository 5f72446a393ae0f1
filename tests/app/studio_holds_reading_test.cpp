// While the studio is open, nothing else of the program reads, plays or changes the reading: the
// studio's modal loop still delivers the joystick's presses and a timer's expiry to the main
// window, and the modeless windows (adjustments, card set editor) stay usable under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/reading_order.h"
#include "dialogs/adjustment_dialog.h"
#include "dialogs/card_set_dialog.h"
#include "dialogs/studio_dialog.h"
#include "platform/headless/clock.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/window_handle.h"
#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/preview.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "settings/adjustments.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle STUDIO = (WindowHandle)0x116;
const WindowHandle ADJUSTMENT = (WindowHandle)0x108;
const WindowHandle EDITOR = (WindowHandle)0x111;

}  // namespace

// Seen: a joystick press read a step into a take, and an adjustment window's ♪ played a verse.
TEST(StudioOpen, NothingElseReadsPlaysOrChangesTheReadingUntilItCloses)
{
    reset_program_state("studio-holds");
    reset_program_harness();
    use_three_card_game(1, true);
    g_settings.button_to_read = 0;
    g_fudaset_list = {Fudaset{"全札", "*", false}};
    adjustment_window_init(ADJUSTMENT, Volume);
    set_editor_init(EDITOR);
    studio_dialog_init(STUDIO);
    const size_t writes = headless_wave_writes().size();
    const size_t boxes = headless_shown_boxes().size();
    const AdjustmentTable table = g_working_tables[Volume];

    press_read();  // the read button's keys and the joystick's button
    on_timer(TIMER_AUTO_READ);
    adjustment_window_command(ADJUSTMENT, Volume, ADJUST_LOWER_PREVIEW, ADJUST_BUTTON_CLICKED);
    adjustment_window_command(ADJUSTMENT, Volume, ADJUST_UPPER_PREVIEW, ADJUST_BUTTON_CLICKED);
    headless_type(ADJUSTMENT, ADJUST_LOWER_VALUE, "6");
    adjustment_window_command(ADJUSTMENT, Volume, ADJUST_LOWER_VALUE, ADJUST_EDIT_CHANGED);
    adjustment_window_command(ADJUSTMENT, Volume, ADJUST_FORWARD, ADJUST_BUTTON_CLICKED);
    on_command(COMMAND_READ_AGAIN, 0);
    EXPECT_FALSE(try_reading_settings(g_settings));
    set_editor_command(EDITOR, 1 /* OK */, SET_NOTIFY_CLICKED);

    EXPECT_EQ(headless_wave_writes().size(), writes);
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_EQ(g_reading_position, 1);
    EXPECT_EQ(g_working_tables[Volume][7][1], table[7][1]);
    EXPECT_FALSE(headless_window_destroyed(EDITOR)) << "the editor stays open for OK later";
    ASSERT_EQ(headless_shown_boxes().size(), boxes + 1);
    EXPECT_EQ(u8(headless_shown_boxes().back().text),
              u8("録音の画面を開いているあいだは札セットを変更できません．\r\n録音の画面を閉じてからOKを押してください．"));

    // Closed, the next press reads the next step.
    studio_dialog_command(STUDIO, STUDIO_CLOSE, 0);
    press_read();
    EXPECT_EQ(describe(clips_written(writes)), describe(std::vector<ClipId>{{7, 2}, {55, 1}}));
    play_wave_to_end();
    EXPECT_EQ(g_reading_position, 2);
}

// Seen: the memorisation time's end chime, kept waiting by a preview, sounded once the studio had
// stopped the preview: a take recorded then would have held the chime.
TEST(StudioOpen, AChimeThatWaitsSoundsOnlyOnceTheStudioCloses)
{
    const uint32_t start = 1000;
    reset_program_state("studio-chime");
    reset_program_harness();
    reset_memorisation_timer();
    use_three_card_game(1);
    choose_next_position();
    g_settings.anki_minutes = 0.1;
    g_settings.anki_signal_minutes = 0;
    headless_set_tick(start, 0);
    memorisation_command();
    press_preview(false);
    // The countdown ends over the preview: its chime waits, and the timer looks again.
    headless_set_tick(start + 6000, 0);
    on_timer(TIMER_MEMORISATION);
    ASSERT_EQ(g_playback_state, PreviewKaminoku);
    ASSERT_TRUE(headless_timer_running(TIMER_MEMORISATION));

    studio_dialog_init(STUDIO);
    const size_t writes = headless_wave_writes().size();
    headless_set_tick(start + 6250, 0);
    on_timer(TIMER_MEMORISATION);
    EXPECT_EQ(headless_wave_writes().size(), writes);
    EXPECT_EQ(g_playback_state, Idle);

    studio_dialog_command(STUDIO, STUDIO_CLOSE, 0);
    headless_set_tick(start + 6500, 0);
    on_timer(TIMER_MEMORISATION);
    EXPECT_EQ(g_playback_state, Chime);
    reset_memorisation_timer();
}
