#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "dialogs/move_dialog.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "reading/playback_state.h"
#include "reading/sequencer.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

static const WindowHandle DIALOG = (WindowHandle)0x109;
enum { ID_OK = 1, ID_CANCEL = 2, LIST_DOUBLE_CLICKED = 2, LIST_FOCUSED = 4 };

// A game of the test voice: the order 12, 7, 30, 55, 3, 99, of which 7, 55 and 3 are in the set,
// at `position`; the window open with its list filled. Nothing is played before the press.
static void open_dialog(const char* folder, int32_t position)
{
    reset_program_state(folder);
    g_settings.button_to_read = 0;
    use_three_card_game(position);
    // The template's list box sorts its items.
    headless_control(DIALOG, MOVE_LIST).sorted = true;
    move_dialog_init(DIALOG);
}

// Selects the card's item in the list as a click would, and the list reports it.
static void choose(int32_t card)
{
    const HeadlessControl& list = headless_control(DIALOG, MOVE_LIST);
    for (size_t i = 0; i < list.items.size(); i++)
        if (list.items[i].data == card - 1) {
            list_select(DIALOG, MOVE_LIST, (int)i);
            move_dialog_command(DIALOG, MOVE_LIST, MOVE_LIST_SELECTION_CHANGED);
            return;
        }
    ADD_FAILURE() << "no item for card " << card;
}

static std::string question_for(const std::string& kimariji)
{
    return "\"" + kimariji + "\"の下の句まで移動しますか？\r\n[いいえ]->\"" + kimariji +
           "\"の前の札の下の句まで移動\r\n[ｷｬﾝｾﾙ]->移動しない";
}

// The clips a press of the read button plays, recognised by their tones.
static std::vector<ClipId> press_and_listen()
{
    size_t before = headless_wave_writes().size();
    press_read();
    std::vector<ClipId> clips;
    const std::vector<HeadlessWaveWrite>& writes = headless_wave_writes();
    for (size_t i = before; i < writes.size(); i++)
        clips.push_back(identify_clip(writes[i].bytes.data(), writes[i].bytes.size()));
    return clips;
}

TEST(MoveDialog, ListHoldsTheHundredKimarijiInTextOrderEachWithItsCard)
{
    open_dialog("move-list", 0);
    const HeadlessControl& list = headless_control(DIALOG, MOVE_LIST);
    ASSERT_EQ(list.items.size(), 100u);
    std::vector<bool> seen(CARD_COUNT, false);
    for (size_t i = 0; i < list.items.size(); i++) {
        intptr_t data = list.items[i].data;
        ASSERT_TRUE(data >= 0 && data < CARD_COUNT) << "item " << i << " keeps " << data;
        EXPECT_FALSE(seen[(size_t)data]) << "card " << data + 1 << " listed twice";
        seen[(size_t)data] = true;
        // The link that sorting must not break: the text is the kimariji of the card kept.
        EXPECT_EQ(u8(list.items[i].text), u8(CARD_TABLE[data])) << "item " << i;
        if (i > 0) EXPECT_LT(list.items[i - 1].text, list.items[i].text) << "item " << i;
    }
    EXPECT_EQ(list.selection, -1);
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST(MoveDialog, EachSelectionAsksAboutItsCardAndCancelKeepsTheWindowOpen)
{
    open_dialog("move-ask", 1);
    // The arrow keys step through the list: every step asks, Cancel lets the player go on.
    struct {
        int32_t card;
        const char* kimariji;
    } steps[] = {{1, "あきの"}, {18, "す"}, {11, "わたのはらや"}, {87, "む"}};
    size_t asked = 0;
    for (auto& s : steps) {
        SCOPED_TRACE(s.kimariji);
        headless_queue_answer(ANSWER_CANCEL);
        choose(s.card);
        ASSERT_EQ(headless_shown_boxes().size(), ++asked);
        const ShownBox& box = headless_shown_boxes().back();
        EXPECT_EQ(shown(box.text), shown(question_for(s.kimariji)));
        EXPECT_EQ(u8(box.caption), u8("確認"));
        EXPECT_EQ(box.style, (unsigned)BOX_YESNOCANCEL);
        EXPECT_EQ(box.owner, DIALOG);
        EXPECT_FALSE(headless_dialog_ended(DIALOG));
        EXPECT_EQ(g_reading_position, 1);
        EXPECT_EQ(window_title(), "");
    }
    // Other notices of the list, and a selection change that leaves nothing selected, ask nothing.
    move_dialog_command(DIALOG, MOVE_LIST, LIST_DOUBLE_CLICKED);
    move_dialog_command(DIALOG, MOVE_LIST, LIST_FOCUSED);
    list_select(DIALOG, MOVE_LIST, -1);
    move_dialog_command(DIALOG, MOVE_LIST, MOVE_LIST_SELECTION_CHANGED);
    EXPECT_EQ(headless_shown_boxes().size(), asked);
    EXPECT_FALSE(headless_dialog_ended(DIALOG));
}

TEST(MoveDialog, YesAndNoMoveTheReadingAndTheNextPressReadsFromThere)
{
    // Order 12, 7, 30, 55, 3, 99 with the set {7, 55, 3}.
    struct Case {
        const char* name;
        int32_t card;
        int answer;
        int32_t position;              // after the move
        std::vector<ClipId> next_pair;  // what the next press reads (nothing after the last card)
    } cases[] = {
        {"yes: the card is the one read last", 55, ANSWER_YES, 2, {{55, 2}, {3, 1}}},
        {"no: the card is the one read next", 55, ANSWER_NO, 1, {{7, 2}, {55, 1}}},
        {"no on the first card of the set", 7, ANSWER_NO, 0, {{0, 2}, {7, 1}}},
        {"no on the first card of the order (not in the set)", 12, ANSWER_NO, 0, {{0, 2}, {7, 1}}},
        {"yes on a card outside the set: the next in-set card", 30, ANSWER_YES, 2, {{55, 2}, {3, 1}}},
        {"no on a card outside the set: the in-set card before", 30, ANSWER_NO, 1, {{7, 2}, {55, 1}}},
        {"yes on the last card: the game is over", 3, ANSWER_YES, 3, {}},
        {"no on a card after every in-set card", 99, ANSWER_NO, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_dialog("move-answer", 0);
        // One step read already: its pair was heard and the following one is prepared.
        std::vector<ClipId> first = press_and_listen();
        ASSERT_EQ(describe(first), describe(std::vector<ClipId>{{0, 2}, {7, 1}}));
        play_wave_to_end();
        ASSERT_EQ(g_reading_position, 1);
        ASSERT_TRUE(delete_file(g_app_paths.position_path));
        std::vector<int32_t> order = g_reading_order;
        bool next_chosen = g_next_chosen;

        headless_queue_answer(c.answer);
        choose(c.card);
        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        int result = -1;
        EXPECT_TRUE(headless_dialog_ended(DIALOG, &result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g_reading_position, c.position);
        EXPECT_EQ(window_title(), u8("ひなれこた ( ") + std::to_string(c.position) + " / 3 ) ");
        // Only the position moves, and it is not saved until a step completes.
        EXPECT_FALSE(file_exists(g_app_paths.position_path));
        EXPECT_EQ(g_reading_order, order);
        // The next position follows the one read last, and its step is prepared.
        EXPECT_EQ(g_next_position, c.position + 1);
        EXPECT_EQ(g_next_chosen, next_chosen);
        EXPECT_TRUE(headless_wave_playing().empty()) << "the move played something";

        EXPECT_EQ(describe(press_and_listen()), describe(c.next_pair));
    }
}

TEST(MoveDialog, OkAndCancelEndTheWindowWithoutMoving)
{
    for (int id : {ID_OK, ID_CANCEL}) {
        SCOPED_TRACE(id);
        open_dialog("move-close", 2);
        move_dialog_command(DIALOG, id, 0);
        int result = -1;
        EXPECT_TRUE(headless_dialog_ended(DIALOG, &result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g_reading_position, 2);
        EXPECT_TRUE(headless_shown_boxes().empty());
        EXPECT_EQ(window_title(), "");
    }
}
