/*
 * Drives the window that shows the cards in play as a text of kimariji and takes an edited text
 * back. Each test builds a fixed state with open_dialog(), may change the cards or the text, sends
 * a button's command and then reads the program's globals. OK replaces the active cards for the
 * running game only, so most tests finish by checking that the chosen set, the default set and
 * both files are untouched. The position is kept while it still fits the new number of cards and
 * otherwise goes back to 0. Cancel and a refused text change nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "cards/reading_order.h"
#include "dialogs/kimariji_dialog.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"

static const WindowHandle DIALOG = (WindowHandle)0x105;
enum { ID_OK = 1, ID_CANCEL = 2 };

// Holds the same two sets as the list in open_dialog(). It is compared whole afterwards, so any
// write to config.txt that alters it shows up.
static const char CONFIG[] = "MA_SIMONOKU = 0.5\r\nFUDASET = 0:全部:赤,青,黄,緑,橙\r\nFUDASET = 0:一字決まり:一\r\n";

// The program as after its start with the second of two sets ("一字決まり", the seven
// one-syllable cards, for positions up to 7) as the default, at `position`, with config.txt and yominum.txt beside it;
// the window open.
static void open_dialog(const char* folder, int32_t position)
{
    reset_program_state(folder);
    // The full menu is needed because the card sets are looked up by place, in the first popup of
    // the second menu.
    headless_menu() = main_menu_template();
    g_fudaset_list = {{"全部", "赤,青,黄,緑,橙", false}, {"一字決まり", "一", false}};
    // Makes the second set the one build_set_menu() chooses, so a slip back to index 0 is noticed.
    // For the same reason the order, the default and the position are all set before that call.
    g_settings.default_fudaset_index = 1;
    g_reading_order.clear();
    for (int32_t card = 1; card <= CARD_COUNT; card++) g_reading_order.push_back(card);
    g_reading_position = position;
    build_set_menu();
    write_text(g_app_paths.config_path, CONFIG);
    // Differs on purpose from the position in memory: no test here starts at or moves to 4, so
    // saving the position would change this file.
    write_text(g_app_paths.position_path, "004");
    kimariji_dialog_init(DIALOG);
}

static std::string edit_text() { return headless_control(DIALOG, KIMARIJI_TEXT).text; }

// The numbers of the active cards.
static std::vector<int32_t> active_cards()
{
    // The flags are indexed by card number from 1. The result rises by number whatever order the
    // kimariji were typed in, so "む,す,ふ" gives 18, 22, 87.
    std::vector<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (g_in_set_flags[card]) cards.push_back(card);
    return cards;
}

// What must never change here: the chosen set and its check mark, the default set, the files.
static void expect_nothing_saved_and_the_chosen_set_kept()
{
    EXPECT_EQ(g_active_set_index, 1);
    EXPECT_EQ(g_settings.default_fudaset_index, 1);
    std::vector<HeadlessMenuItem>& sets = headless_menu()[1].popup[0].popup;
    // Guards the two lines below, which index the popup. A failed ASSERT leaves only this helper;
    // the test that called it goes on.
    ASSERT_GE(sets.size(), 2u);
    EXPECT_FALSE(sets[0].checked);
    EXPECT_TRUE(sets[1].checked);
    EXPECT_EQ(read_text(g_app_paths.config_path), CONFIG);
    EXPECT_EQ(read_text(g_app_paths.position_path), "004");
}

TEST(KimarijiDialog, OpensWithTheActiveCardsInShortestForm)
{
    struct {
        const char* active;    // the kimariji text of the cards in play
        const char* expected;  // what the window shows
    } cases[] = {
        {"一", "む,す,め,ふ,さ,ほ,せ"},
        // "あさぼ" is the shortest token of both あさぼらけ cards; "むすめ" selects "む".
        {"あさぼらけ わたのはらや むすめ", "む,わたのはらや,あさぼ"},
        {"xyz", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(u8(c.active));
        open_dialog("kimariji-open", 0);
        // Changes the cards behind the window that open_dialog() has already filled, so the window
        // is filled a second time to show them.
        select_card_set(c.active);
        kimariji_dialog_init(DIALOG);
        EXPECT_EQ(u8(edit_text()), u8(c.expected));
    }
    // Every card: the shortest form is the formatter's.
    open_dialog("kimariji-open-all", 0);
    select_card_set("赤,青,黄,緑,橙");
    kimariji_dialog_init(DIALOG);
    std::string all;
    // The expected text comes from the program's own formatter, so this checks that the window
    // passes on all of it, not that the formatter is right.
    format_kimariji_list(all, g_in_set_flags);
    EXPECT_EQ(u8(edit_text()), u8(all));
    EXPECT_FALSE(headless_dialog_ended(DIALOG));
}

TEST(KimarijiDialog, OkWithTheTextUnchangedKeepsTheSameCards)
{
    // A round trip: the text made from the cards is read back and must select exactly the same
    // ones. The groups go from seven cards to all hundred, including some that were chosen by
    // colour and not by kimariji.
    for (const char* active : {"一", "赤 三", "あ", "赤,青,黄,緑,橙"}) {
        SCOPED_TRACE(u8(active));
        open_dialog("kimariji-unchanged", 0);
        select_card_set(active);
        std::vector<int32_t> before = active_cards();
        kimariji_dialog_init(DIALOG);
        kimariji_dialog_command(DIALOG, ID_OK, 0);
        EXPECT_EQ(active_cards(), before);
        EXPECT_EQ(g_in_set_count, (int32_t)before.size());
        int result = 0;
        EXPECT_TRUE(headless_dialog_ended(DIALOG, &result));
        EXPECT_EQ(result, ID_OK);
        // Holds although select_card_set() put other cards in play: the chosen set's index and
        // check mark are separate from the active cards.
        expect_nothing_saved_and_the_chosen_set_kept();
    }
}

TEST(KimarijiDialog, OkMakesTheTypedCardsActiveAndKeepsOrResetsThePosition)
{
    struct Case {
        const char* name;
        const char* typed;  // null: Clear pressed
        int32_t position;   // before
        std::vector<int32_t> cards;
        int32_t new_position;
    } cases[] = {
        {"three cards, position within", "む す\r\nふ", 2, {18, 22, 87}, 2},
        {"three cards, position beyond", "む,す,ふ", 5, {18, 22, 87}, 0},
        {"more cards than before", "一, あさぼらけ", 7, {18, 22, 31, 57, 64, 70, 77, 81, 87}, 7},
        {"clear: no card", nullptr, 3, {}, 0},
        {"nothing typed is known", "xyz", 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_dialog("kimariji-typed", c.position);
        if (c.typed) {
            headless_type(DIALOG, KIMARIJI_TEXT, c.typed);
        } else {
            // Clear only empties the text and leaves the window open; the OK below is what applies
            // the empty text.
            kimariji_dialog_command(DIALOG, KIMARIJI_CLEAR, 0);
            EXPECT_EQ(edit_text(), "");
            EXPECT_FALSE(headless_dialog_ended(DIALOG)) << "Clear closed the window";
        }
        kimariji_dialog_command(DIALOG, ID_OK, 0);
        EXPECT_TRUE(headless_dialog_ended(DIALOG));
        EXPECT_EQ(active_cards(), c.cards);
        EXPECT_EQ(g_in_set_count, (int32_t)c.cards.size());
        EXPECT_EQ(g_reading_position, c.new_position);
        // The count follows the typed cards; the set title stays the chosen set's.
        EXPECT_EQ(window_title(), u8("ひなれこた ( ") + std::to_string(c.new_position) + " / " +
                                      std::to_string(c.cards.size()) + u8(" ) 一字決まり"));
        expect_nothing_saved_and_the_chosen_set_kept();
    }
}

TEST(KimarijiDialog, CancelLeavesTheCardsAsTheyWere)
{
    open_dialog("kimariji-cancel", 3);
    // Would leave one card and send position 3 back to 0 if it were applied, so both checks below
    // would notice.
    headless_type(DIALOG, KIMARIJI_TEXT, "む");
    kimariji_dialog_command(DIALOG, ID_CANCEL, 0);
    int result = 0;
    EXPECT_TRUE(headless_dialog_ended(DIALOG, &result));
    EXPECT_EQ(result, ID_CANCEL);
    EXPECT_EQ(active_cards(), (std::vector<int32_t>{18, 22, 57, 70, 77, 81, 87}));
    EXPECT_EQ(g_reading_position, 3);
    expect_nothing_saved_and_the_chosen_set_kept();
}

TEST(KimarijiDialog, TextWithACharacterShiftJisCannotHoldIsRefusedAndTheWindowStaysOpen)
{
    open_dialog("kimariji-not-sjis", 3);
    std::vector<int32_t> before = active_cards();
    // "む" and an emoji, as the system layer shows a text it cannot convert exactly.
    headless_type(DIALOG, KIMARIJI_TEXT, "む,<U+1F600>", false);
    kimariji_dialog_command(DIALOG, ID_OK, 0);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    const ShownBox& box = headless_shown_boxes()[0];
    EXPECT_EQ(u8(box.caption), u8("エラー"));
    EXPECT_EQ(box.style, (unsigned)BOX_OK);
    EXPECT_EQ(box.owner, DIALOG);
    // Looks for the one phrase that names the cause, so the rest of the message may be reworded.
    EXPECT_NE(u8(box.text).find(u8("シフトJISで表せない文字")), std::string::npos) << u8(box.text);
    EXPECT_FALSE(headless_dialog_ended(DIALOG));
    EXPECT_EQ(active_cards(), before);
    EXPECT_EQ(g_reading_position, 3);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 3 / 7 ) 一字決まり")) << "the title was shown again";

    // With the character taken out, OK goes through.
    headless_type(DIALOG, KIMARIJI_TEXT, "む");
    kimariji_dialog_command(DIALOG, ID_OK, 0);
    EXPECT_TRUE(headless_dialog_ended(DIALOG));
    EXPECT_EQ(active_cards(), (std::vector<int32_t>{87}));
    expect_nothing_saved_and_the_chosen_set_kept();
}

TEST(KimarijiDialog, OnlyTheFirst2047BytesAreReadAndNoCharacterIsCutInHalf)
{
    struct Case {
        const char* name;
        size_t spaces;  // before "む"
        std::vector<int32_t> cards;
    } cases[] = {
        {"ends at byte 2047", 2045, {87}},
        // Cut after its lead byte, the lone byte would begin every kimariji: all hundred cards.
        {"would be cut in half", 2046, {}},
        {"beyond the limit", 2047, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_dialog("kimariji-limit", 0);
        headless_type(DIALOG, KIMARIJI_TEXT, std::string(c.spaces, ' ') + "む");
        kimariji_dialog_command(DIALOG, ID_OK, 0);
        EXPECT_TRUE(headless_dialog_ended(DIALOG));
        EXPECT_EQ(active_cards(), c.cards);
    }
}

TEST(KimarijiDialog, MenuItemStaysBelowTheCardSetsAndTheirEditor)
{
    open_dialog("kimariji-menu", 0);
    // Writes the popup as short strings, with "*" for a checked item and "-" for a separator, so
    // order, marks and separators are compared in one go.
    auto set_popup = [] {
        std::vector<std::string> items;
        for (const HeadlessMenuItem& item : headless_menu()[1].popup[0].popup)
            items.push_back(item.separator ? "-" : std::to_string(item.command) + (item.checked ? "*" : ""));
        return items;
    };
    EXPECT_EQ(set_popup(), (std::vector<std::string>{"2052", "2053*", "-", "2051", "1004"}));
    // Takes out the sets together with their separator and leaves the two fixed items. Building
    // again must put the sets back above them, with the mark on the second set and nothing
    // doubled.
    remove_set_menu();
    EXPECT_EQ(set_popup(), (std::vector<std::string>{"2051", "1004"}));
    build_set_menu();
    EXPECT_EQ(set_popup(), (std::vector<std::string>{"2052", "2053*", "-", "2051", "1004"}));
}
