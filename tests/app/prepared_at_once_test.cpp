// The next step is prepared as soon as something changes what it reads, so that the press only
// has to play it: after each change, the next press decodes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/commands.h"
#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/reading_order.h"
#include "dialogs/adjustment_dialog.h"
#include "dialogs/karafuda_dialog.h"
#include "dialogs/move_dialog.h"
#include "dialogs/reading_settings_dialog.h"
#include "platform/controls.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "reading/playback_state.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "settings/adjustments.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle DIALOG = (WindowHandle)0x130;
const WindowHandle ADJUSTMENT = (WindowHandle)0x131;
// A device format no clip of the test voice has: a clip decoded by the press would replace it.
const PcmFormat UNTOUCHED = {8, 8000, 2};

// The three-card game with one step read, and a second voice beside the first.
void read_one_step(const char* folder)
{
    reset_program_state(folder);
    use_three_card_game(0);
    install_test_voice(g_app_paths.base_dir, "other");
    g_yomite_names = {"test", "other"};
    g_fudaset_list = {{"三枚", "む,す,め", false}, {"二枚", "む,す", false}};
    press_read();
    on_timer(TIMER_START_DELAY);
    play_wave_to_end();
    ASSERT_EQ(g_reading_position, 1);
    ASSERT_EQ(g_playback_state, Idle);
}

// Types a value into the lower row of the volume window and reports it, as the edit box does.
void type_volume(const char* text)
{
    adjustment_window_init(ADJUSTMENT, Volume);
    headless_type(ADJUSTMENT, ADJUST_LOWER_VALUE, text);
    adjustment_window_command(ADJUSTMENT, Volume, ADJUST_LOWER_VALUE, ADJUST_EDIT_CHANGED);
}

// Picks the card in the move window and answers the question.
void move_to(int32_t card, int answer)
{
    move_dialog_init(DIALOG);
    const HeadlessControl& list = headless_control(DIALOG, MOVE_LIST);
    for (size_t i = 0; i < list.items.size(); i++)
        if (list.items[i].data == card - 1) list_select(DIALOG, MOVE_LIST, (int)i);
    headless_queue_answer(answer);
    move_dialog_command(DIALOG, MOVE_LIST, MOVE_LIST_SELECTION_CHANGED);
}

// The next press, which must find its clips prepared: the pair's device format survives it. The
// clips the step then plays are returned.
std::string press_without_decoding(const std::string& where)
{
    g_live_pair.device_format = UNTOUCHED;
    size_t before = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(g_live_pair.device_format.sample_rate, UNTOUCHED.sample_rate) << where << ": the press decoded";
    EXPECT_EQ(g_live_pair.device_format.channels, UNTOUCHED.channels) << where << ": the press decoded";
    on_timer(TIMER_START_DELAY);
    return describe(clips_written(before));
}

struct Change {
    const char* name;
    std::function<void()> make;
    std::vector<ClipId> next_step;  // what the press after it reads
};

// The changes of what the next step reads, made after a step.
std::vector<Change> changes_after_a_step()
{
    return {
        {"a shuffle",
         [] {
             headless_queue_answer(ANSWER_YES);
             on_command(COMMAND_SHUFFLE, 0);
         },
         {}},
        {"同じ順番で最初から",
         [] {
             headless_queue_answer(ANSWER_YES);
             on_command(COMMAND_SAME_ORDER, 0);
         },
         {{0, 2}, {7, 1}}},
        {"a move (the card read next)", [] { move_to(3, ANSWER_NO); }, {{55, 2}, {3, 1}}},
        {"a move (the card read last)", [] { move_to(55, ANSWER_YES); }, {{55, 2}, {3, 1}}},
        {"a move forward in an adjustment window",
         [] {
             adjustment_window_init(ADJUSTMENT, Volume);
             adjustment_window_command(ADJUSTMENT, Volume, ADJUST_FORWARD, ADJUST_BUTTON_CLICKED);
         },
         {{55, 2}, {3, 1}}},
        {"another set", [] { on_command(COMMAND_FIRST_SET + 1, 0); }, {}},
        {"karafuda", [] { on_command(COMMAND_KARAFUDA_NONE + 1, 0); }, {}},
        {"another voice", [] { on_command(COMMAND_FIRST_VOICE + 1, 0); }, {{7, 2}, {55, 1}}},
        {"an adjustment value", [] { type_volume("-6"); }, {{7, 2}, {55, 1}}},
        {"OK in the reading settings",
         [] {
             ReadingSettingsDialogData window;
             reading_settings_init(DIALOG, &window);
             headless_type(DIALOG, READING_SETTINGS_FIRST_VALUE, "1.5");
             reading_settings_command(DIALOG, window, 1 /* OK */, 0);
         },
         {{7, 2}, {55, 1}}},
    };
}

}  // namespace

// Seen: after a shuffle, a move or any other change of what the next step reads, the press
// decoded and processed both verses before the first sample went out.
TEST(PreparedAtOnce, AfterEachChangeTheNextPressDecodesNothing)
{
    for (const Change& change : changes_after_a_step()) {
        SCOPED_TRACE(change.name);
        read_one_step("prepared-at-once");
        change.make();
        ASSERT_EQ(g_playback_state, Idle);
        std::string played = press_without_decoding(change.name);
        // Where the change makes another game, the first step of whatever it is.
        if (!change.next_step.empty()) {
            EXPECT_EQ(played, describe(change.next_step));
        }
    }
}

// After each change the press plays on the device the last step left open and idle: a wireless
// speaker keeps its link, and the press spends no time opening the device again.
TEST(PreparedAtOnce, AfterEachChangeThePressPlaysOnTheDeviceLeftOpen)
{
    for (const Change& change : changes_after_a_step()) {
        SCOPED_TRACE(change.name);
        read_one_step("device-left-open");
        change.make();
        press_read();
        on_timer(TIMER_START_DELAY);
        EXPECT_EQ(headless_wave_opens(), 1);
        EXPECT_EQ(headless_wave_closes(), 0);
    }
}

// A change while something plays is prepared as soon as it ends, not by the next press.
TEST(PreparedAtOnce, AChangeWhileTheReadingIsBusyIsPreparedWhenItEnds)
{
    struct Busy {
        const char* name;
        std::function<void()> start;  // something plays
        std::function<void()> end;    // it ends
    } cases[] = {
        {"a preview",
         [] {
             adjustment_window_init(ADJUSTMENT, Volume);
             adjustment_window_command(ADJUSTMENT, Volume, ADJUST_UPPER_PREVIEW, ADJUST_BUTTON_CLICKED);
         },
         [] { play_wave_to_end(); }},
        {"もう一度", [] { read_again(); }, [] { play_wave_to_end(); }},
        {"a step stopped in its lower verse",
         [] {
             press_read();
             on_timer(TIMER_START_DELAY);
         },
         [] { press_read(); }},
    };
    for (const Busy& busy : cases) {
        SCOPED_TRACE(busy.name);
        read_one_step("prepared-when-free");
        busy.start();
        ASSERT_NE(g_playback_state, Idle);
        // The lower verse of the card read last, which the next step reads.
        type_volume("-6");
        EXPECT_NE(g_live_pair.caches[SIMONOKU - 1].request.volume, -6.0) << "prepared while busy";
        busy.end();
        ASSERT_EQ(g_playback_state, Idle);
        EXPECT_EQ(g_live_pair.caches[SIMONOKU - 1].request.volume, -6.0) << "not prepared at the end";
        EXPECT_EQ(press_without_decoding(busy.name), describe(std::vector<ClipId>{{7, 2}, {55, 1}}));
    }
}
