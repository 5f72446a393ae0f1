/*
 * Puts the program's global state back to a known start and gives tests short ways to play sound
 * and examine what was written. reset_program_state comes first, and use_three_card_game can then
 * lay a small game over it. finish_wave_buffer and play_wave_to_end move the headless wave device
 * on and pass its notices to the program, while clips_written and sounds_written read the device's
 * record of writes.
 */
#include "reading/reading_activity.h"
#include "support/program_state.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "cards/window_title.h"
#include "dialogs/adjustment_dialog.h"
#include "dialogs/history_dialog.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/headless/reset.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/beginner_step.h"
#include "reading/export.h"
#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/preview.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "settings/adjustments.h"
#include "support/test_support.h"
#include "support/test_voice.h"
#include "voices/voices.h"

const WindowHandle TEST_MAIN_WINDOW = (WindowHandle)0x104;

std::string reset_program_state(const std::string& folder)
{
    headless_reset();
    set_main_window(TEST_MAIN_WINDOW);
    // Before anything that shows the caption again (the memorisation timer's reset does).
    reset_window_title();
    reset_settings();
    reset_card_sets();
    reset_card_set_state();
    reset_reading_order();
    g_playback_state = Idle;
    reset_voices();
    reset_clip_pair(g_live_pair);
    reset_clip_pair(g_trial_pair);
    reset_clip_pair(g_take_pair);
    reset_clip_pair(g_beginner_pair);
    reset_wave_output();
    reset_sequencer();
    reset_memorisation_timer();
    reset_reading_activity();
    for (WindowHandle& window : g_adjustment_windows) window = nullptr;
    g_history_window = nullptr;
    g_remaining_window = nullptr;
    for (AdjustmentTable& table : g_working_tables) table.assign(ADJUSTMENT_ROWS, {0.0, 0.0});
    for (AdjustmentTable& table : g_saved_copies) table.assign(ADJUSTMENT_ROWS, {0.0, 0.0});
    // Counts calls over the whole test run, so the same name gives a different folder each time:
    // "load" becomes "load-1", and a later call might get "load-2".
    static int runs;
    std::string dir = scratch_path(folder + "-" + std::to_string(++runs));
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // A failure is recorded and the lines below still run.
    EXPECT_TRUE(make_folder(dir.c_str()));
    EXPECT_TRUE(build_app_paths((dir + "\\hinarekota.exe").c_str()));
    return dir;
}

// Gives one entry per write, starting at index from: with five writes and from = 3 it identifies
// the last two. A from at or past the end gives an empty list.
std::vector<ClipId> clips_written(size_t from)
{
    std::vector<ClipId> clips;
    const std::vector<HeadlessWaveWrite>& writes = headless_wave_writes();
    for (size_t i = from; i < writes.size(); i++)
        clips.push_back(identify_clip(writes[i].bytes.data(), writes[i].bytes.size()));
    return clips;
}

// Joins the writes before measuring, so that a sound split over two buffers is looked at in one
// piece.
std::vector<LoudSegment> sounds_written(size_t from)
{
    Bytes pcm;
    const std::vector<HeadlessWaveWrite>& writes = headless_wave_writes();
    for (size_t i = from; i < writes.size(); i++) pcm.insert(pcm.end(), writes[i].bytes.begin(), writes[i].bytes.end());
    return loud_segments(pcm);
}

std::string window_title() { return u8(headless_window_text(TEST_MAIN_WINDOW)); }

void use_three_card_game(int32_t position, bool auto_read, bool random_read)
{
    use_test_voice();
    g_reading_order = {12, 7, 30, 55, 3, 99};
    // Cards 7, 55 and 3 stand at indexes 1, 3 and 4 of the order; 12, 30 and 99 get no flag. Flags
    // are added here but none is cleared, so one left from before would disagree with the count of
    // 3.
    for (int32_t card : {7, 55, 3}) g_in_set_flags[card] = 1;
    g_in_set_count = 3;
    g_reading_position = position;
    HeadlessMenuItem auto_item, random_item, settings;
    auto_item.command = COMMAND_AUTO_READ;
    auto_item.checked = auto_read;
    random_item.command = COMMAND_RANDOM_READ;
    random_item.checked = random_read;
    settings.popup = {auto_item, random_item};
    headless_menu() = {settings};
}

void deliver_wave_notices()
{
    for (int header : headless_take_wave_notices()) on_wave_done(header);
}

void finish_wave_buffer()
{
    headless_wave_finish(1);
    deliver_wave_notices();
}

// Looks at the device again after each delivery, so buffers queued in answer to a notice are
// played too. The last delivery covers notices still waiting when nothing was playing to begin
// with.
void play_wave_to_end()
{
    while (!headless_wave_playing().empty()) finish_wave_buffer();
    deliver_wave_notices();
}
