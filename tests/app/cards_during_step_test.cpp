// Changing the cards while a step reads: the card set editor stays open beside the reading, and a
// step can start under the read-by-kimariji and karafuda windows (the auto-read timer, the
// joystick). The change places the position in the new game, and the end of the step keeps it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "dialogs/card_set_dialog.h"
#include "dialogs/karafuda_dialog.h"
#include "dialogs/kimariji_dialog.h"
#include "platform/controls.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/wave_device.h"
#include "platform/window_handle.h"
#include "reading/playback_state.h"
#include "reading/sequencer.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle DIALOG = (WindowHandle)0x120;
enum { ID_OK = 1, CLICKED = 0, SELECTION_CHANGED = 1 };

// The cards of むすめふさほせ's first three: a game of three.
const char THREE[] = "む,す,め";

// Every card in play, in the order 1..100, at position 10, with these sets and config.txt, the
// step started at once by a press (no start delay).
void start_at_position_ten(const char* folder, const std::vector<Fudaset>& sets, int32_t karafuda)
{
    reset_program_state(folder);
    reset_set_editor();
    use_test_voice();
    headless_menu() = main_menu_template();
    g_settings.button_to_read = 0;
    g_settings.karafuda = karafuda;
    g_fudaset_list = sets;
    for (int32_t card = 1; card <= CARD_COUNT; card++) g_reading_order.push_back(card);
    write_text(g_app_paths.config_path, "//fudaset_begin\r\n//fudaset_end\r\n");
    build_set_menu();
    g_reading_position = 10;
    press_read();
    ASSERT_EQ(g_playback_state, ReadingSimonoku);
}

struct Route {
    const char* name;
    std::vector<Fudaset> sets;
    int32_t karafuda;
    std::function<void()> change;  // during the step, makes the game three cards long
};

// Seen: the step's end moved the position on to the next position chosen before the change,
// beyond the end of the shorter game: title "( 11 / 3 )", yominum.txt "011", and the read
// button doing nothing until a shuffle or a restart.
TEST(CardsDuringAStep, TheChangePlacesThePositionAndTheStepsEndKeepsIt)
{
    const Route routes[] = {
        {"the card set editor's OK, with the three cards as the default set",
         {{"百枚", "赤,青,黄,緑,橙", false}, {"三枚", THREE, false}},
         0,
         [] {
             set_editor_init(DIALOG);
             list_select(DIALOG, SET_LIST, 1);
             set_editor_command(DIALOG, SET_LIST, SELECTION_CHANGED);
             set_editor_command(DIALOG, SET_DEFAULT, CLICKED);
             set_editor_command(DIALOG, ID_OK, CLICKED);
         }},
        {"the read-by-kimariji window's OK",
         {{"百枚", "赤,青,黄,緑,橙", false}},
         0,
         [] {
             kimariji_dialog_init(DIALOG);
             headless_type(DIALOG, KIMARIJI_TEXT, THREE);
             kimariji_dialog_command(DIALOG, ID_OK, 0);
         }},
        {"the karafuda window's OK, from three cards and ten karafuda to none",
         {{"三枚", THREE, false}},
         10,
         [] {
             karafuda_dialog_init(DIALOG);
             headless_type(DIALOG, KARAFUDA_NUMBER, "0");
             karafuda_dialog_command(DIALOG, ID_OK, 0);
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        start_at_position_ten("cards-during-step", route.sets, route.karafuda);
        route.change();
        ASSERT_EQ(g_in_set_count, 3);
        EXPECT_EQ(g_reading_position, 0);

        play_wave_to_end();
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_EQ(g_reading_position, 0);
        EXPECT_EQ(read_text(g_app_paths.position_path), "000");
        const std::string title = u8("ひなれこた ( 0 / 3 ) ");
        EXPECT_EQ(window_title().compare(0, title.size(), title), 0) << window_title();

        // The next press reads the new game from its start.
        headless_take_wave_notices();
        size_t written = headless_wave_writes().size();
        press_read();
        ASSERT_EQ(headless_wave_writes().size(), written + 2);
        EXPECT_EQ(identify_clip(headless_wave_writes()[written].bytes.data(), headless_wave_writes()[written].bytes.size()),
                  (ClipId{0, 2}));
        ClipId upper = identify_clip(headless_wave_writes()[written + 1].bytes.data(),
                                     headless_wave_writes()[written + 1].bytes.size());
        EXPECT_EQ(upper, (ClipId{position_to_card(1), 1}));
        EXPECT_TRUE(card_in_set(upper.card));
        play_wave_to_end();
        EXPECT_EQ(g_reading_position, 1);
    }
}

}  // namespace
