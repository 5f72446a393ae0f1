#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "dialogs/adjustment_dialog.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/wave_device.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/export.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"
#include "settings/adjustments.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"
#include "voices/voices.h"

namespace {

const WindowHandle WINDOW = (WindowHandle)0x108;
// The main window's place on the screen.
const WindowRect MAIN_RECT = {100, 50, 400, 250};
// The adjustment window's own size, which every move keeps.
const int WIDTH = 280, HEIGHT = 260;

// The order the tests read: 12, 7, 30, 55, 3, 99, then the other cards in ascending order; the
// active set is {7, 55, 3}, so positions 1, 2, 3 are the cards 7 "あまの", 55 "たき", 3 "あし".
const std::vector<int32_t> ORDER_START = {12, 7, 30, 55, 3, 99};
const int32_t SET[] = {7, 55, 3};

std::vector<int32_t> full_order()
{
    std::vector<int32_t> order = ORDER_START;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (std::find(order.begin(), order.end(), card) == order.end()) order.push_back(card);
    return order;
}

// The program with the test voice, the order and the set above at `position`, the main menu and
// the main window at MAIN_RECT; nothing open yet.
std::string set_up(const char* folder, int32_t position)
{
    std::string dir = reset_program_state(folder);
    use_test_voice();
    g_settings.button_to_read = 0;
    g_reading_order = full_order();
    for (int32_t card : SET) g_in_set_flags[card] = 1;
    g_in_set_count = 3;
    g_reading_position = position;
    headless_menu() = main_menu_template();
    headless_set_window_rect(TEST_MAIN_WINDOW, MAIN_RECT);
    headless_set_window_rect(WINDOW, {0, 0, WIDTH, HEIGHT});
    // The template's drop-down list sorts its items.
    headless_control(WINDOW, ADJUST_CARDS).sorted = true;
    return dir;
}

// set_up, then the window of the kind opened.
std::string open_window(const char* folder, int32_t position, AdjustmentKind kind = Volume)
{
    std::string dir = set_up(folder, position);
    adjustment_window_init(WINDOW, kind);
    return dir;
}

const HeadlessMenuItem* find_menu_item(const std::vector<HeadlessMenuItem>& items, int command)
{
    for (const HeadlessMenuItem& item : items) {
        if (!item.popup.empty()) {
            if (const HeadlessMenuItem* found = find_menu_item(item.popup, command)) return found;
        } else if (item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

bool menu_grayed(int command)
{
    const HeadlessMenuItem* item = find_menu_item(headless_menu(), command);
    EXPECT_NE(item, nullptr) << "no menu item " << command;
    return item && item->grayed;
}

std::string text(int item) { return u8(headless_item_text(WINDOW, item)); }
int scroll_at(int item) { return headless_control(WINDOW, item).scroll_position; }

void click(int id) { adjustment_window_command(WINDOW, Volume, id, ADJUST_BUTTON_CLICKED); }
void click(AdjustmentKind kind, int id) { adjustment_window_command(WINDOW, kind, id, ADJUST_BUTTON_CLICKED); }

// The user types a text into an edit box, which reports its change.
void type_value(int edit, const std::string& typed, AdjustmentKind kind = Volume, bool exact = true)
{
    headless_type(WINDOW, edit, typed, exact);
    adjustment_window_command(WINDOW, kind, edit, ADJUST_EDIT_CHANGED);
}

// A scroll action of the user: the request, then the end-of-scroll notice every action ends with.
void scroll(int bar, int request, AdjustmentKind kind = Volume)
{
    adjustment_window_scroll(WINDOW, kind, bar, request);
    adjustment_window_scroll(WINDOW, kind, bar, SCROLL_END);
}

std::vector<std::string> list_texts()
{
    std::vector<std::string> texts;
    for (const HeadlessListItem& item : headless_control(WINDOW, ADJUST_CARDS).items) texts.push_back(u8(item.text));
    return texts;
}

std::string selected_text()
{
    const HeadlessControl& list = headless_control(WINDOW, ADJUST_CARDS);
    if (list.selection < 0) return "(none)";
    return u8(list.items[(size_t)list.selection].text);
}

// Every value of a table.
std::vector<double> values_of(const AdjustmentTable& table)
{
    std::vector<double> values;
    for (const auto& row : table)
        for (double value : row) values.push_back(value);
    return values;
}

const std::string DISCARD_QUESTION = "設定を保存していません\r\n変更を破棄して終了してもよろしいですか？";
const std::string SAVE_QUESTION = "現在の設定を保存してもよろしいですか？";

}  // namespace

TEST(AdjustmentWindow, EachKindOpensAtItsCornerWithItsTextsRangeAndGrayedCommand)
{
    struct {
        AdjustmentKind kind;
        int command;
        const char* caption;
        const char* group;
        int limit;
        int left, top;  // where the window's top-left corner goes
    } cases[] = {
        {Volume, 1008, "音量調整", "音量 [単位: デシベル]", 240, MAIN_RECT.right, MAIN_RECT.top},
        {Pitch, 1009, "音程調整", "音程 [単位: 半音]", 40, MAIN_RECT.left, MAIN_RECT.bottom},
        {Speed, 1010, "速さ調整", "速さ [単位: 2^(1/12)]", 40, MAIN_RECT.right, MAIN_RECT.bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        set_up("adjust-open", 0);
        g_working_tables[c.kind][5][1] = 1.5;
        g_saved_copies[c.kind][9][0] = -2.0;  // left from before: the opening replaces it
        headless_control(WINDOW, ADJUST_LOWER_SCROLL).scroll_position = 77;
        adjustment_window_init(WINDOW, c.kind);

        EXPECT_EQ(g_adjustment_windows[c.kind], WINDOW);
        EXPECT_EQ(u8(headless_window_text(WINDOW)), u8(c.caption));
        EXPECT_EQ(text(ADJUST_GROUP), u8(c.group));
        for (int bar : {ADJUST_LOWER_SCROLL, ADJUST_UPPER_SCROLL}) {
            EXPECT_EQ(headless_control(WINDOW, bar).scroll_min, -c.limit) << bar;
            EXPECT_EQ(headless_control(WINDOW, bar).scroll_max, c.limit) << bar;
            EXPECT_EQ(scroll_at(bar), 0) << bar;
        }
        WindowRect placed = window_rect(WINDOW);
        EXPECT_EQ(placed.left, c.left);
        EXPECT_EQ(placed.top, c.top);
        EXPECT_EQ(placed.right - placed.left, WIDTH);
        EXPECT_EQ(placed.bottom - placed.top, HEIGHT);
        for (int command = 1008; command <= 1010; command++)
            EXPECT_EQ(menu_grayed(command), command == c.command) << command;
        EXPECT_EQ(values_of(g_saved_copies[c.kind]), values_of(g_working_tables[c.kind]));
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

TEST(AdjustmentWindow, CardListHoldsTheActiveSetInTextOrderEachItemKeepingItsCard)
{
    open_window("adjust-list", 0);
    const HeadlessControl& list = headless_control(WINDOW, ADJUST_CARDS);
    // あし (3), あまの (7), たき (55): the list's byte order of the Shift-JIS texts.
    ASSERT_EQ(list_texts(), (std::vector<std::string>{u8("あし"), u8("あまの"), u8("たき")}));
    EXPECT_EQ(list.items[0].data, 2);
    EXPECT_EQ(list.items[1].data, 6);
    EXPECT_EQ(list.items[2].data, 54);
    // The card read next (position 1, card 7) is the one selected.
    EXPECT_EQ(selected_text(), u8("あまの"));
}

// What the rows show and edit at each position of the game.
TEST(AdjustmentWindow, RowsShowTheLowerVerseReadLastAndTheUpperVerseReadNext)
{
    struct {
        int32_t position;
        const char* lower_label;
        const char* upper_label;
        int lower_card, upper_card;
        const char* selected;
    } cases[] = {
        // The game's start: the prelude's lower verse, and the first card of the set.
        {0, "なにはづ", "上の句:  7 あまの", 0, 7, "あまの"},
        {1, "下の句:  7 あまの", "上の句: 55 たき", 7, 55, "たき"},
        {2, "下の句: 55 たき", "上の句:  3 あし", 55, 3, "あし"},
        // The game's end: no card is read next; its row stands for the prelude's upper verse
        // and the list keeps the selection it had.
        {3, "下の句:  3 あし", "", 3, 0, "あし"},
    };
    set_up("adjust-rows", 0);
    // Values apart for the verses shown, so that each row shows which verse it stands for; within
    // the scroll bars' range and with one decimal, so that showing them changes nothing.
    auto kaminoku = [](int card) { return (card % 40) / 10.0; };
    auto simonoku = [](int card) { return -((card % 35) + 5) / 10.0; };
    for (int card = 0; card <= 100; card++) {
        g_working_tables[Pitch][(size_t)card][0] = kaminoku(card);
        g_working_tables[Pitch][(size_t)card][1] = simonoku(card);
    }
    adjustment_window_init(WINDOW, Pitch);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        g_reading_position = c.position;
        adjustment_window_refresh(WINDOW, Pitch);
        EXPECT_EQ(g_next_position, c.position + 1);
        EXPECT_EQ(text(ADJUST_LOWER_LABEL), u8(c.lower_label));
        EXPECT_EQ(text(ADJUST_UPPER_LABEL), u8(c.upper_label));
        double lower = simonoku(c.lower_card), upper = kaminoku(c.upper_card);
        char expected[32];
        snprintf(expected, sizeof expected, "%.1f", lower);
        EXPECT_EQ(text(ADJUST_LOWER_VALUE), expected);
        snprintf(expected, sizeof expected, "%.1f", upper);
        EXPECT_EQ(text(ADJUST_UPPER_VALUE), expected);
        EXPECT_EQ(scroll_at(ADJUST_LOWER_SCROLL), (int)std::trunc(lower * 10));
        EXPECT_EQ(scroll_at(ADJUST_UPPER_SCROLL), (int)std::trunc(upper * 10));
        EXPECT_EQ(selected_text(), u8(c.selected));

        // Each row edits its own verse and nothing else.
        AdjustmentTable before = g_working_tables[Pitch];
        type_value(ADJUST_LOWER_VALUE, "1.25", Pitch);
        type_value(ADJUST_UPPER_VALUE, "-2.75", Pitch);
        EXPECT_EQ(g_working_tables[Pitch][(size_t)c.lower_card][1], 1.25);
        EXPECT_EQ(g_working_tables[Pitch][(size_t)c.upper_card][0], -2.75);
        before[(size_t)c.lower_card][1] = 1.25;
        before[(size_t)c.upper_card][0] = -2.75;
        EXPECT_EQ(values_of(g_working_tables[Pitch]), values_of(before));
        // The scroll bars follow only at the next refresh.
        EXPECT_EQ(scroll_at(ADJUST_LOWER_SCROLL), (int)std::trunc(lower * 10));
        g_working_tables[Pitch][(size_t)c.lower_card][1] = lower;
        g_working_tables[Pitch][(size_t)c.upper_card][0] = upper;
    }
}

TEST(AdjustmentWindow, BackAndForwardStepThePositionWithinTheGame)
{
    struct {
        int32_t from;
        int button;
        int32_t to;
    } cases[] = {
        {0, ADJUST_BACK, 0},     // "<<" at the start stays there
        {2, ADJUST_BACK, 1},
        {1, ADJUST_FORWARD, 2},
        {3, ADJUST_FORWARD, 3},  // ">>" at the end of the game changes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.button == ADJUST_BACK ? " <<" : " >>"));
        std::string dir = open_window("adjust-steps", c.from);
        click(c.button);
        EXPECT_EQ(g_reading_position, c.to);
        // The title shows it and asks the window to refresh; the position file is not written.
        EXPECT_EQ(window_title(), u8("ひなれこた ( " + std::to_string(c.to) + " / 3 ) "));
        EXPECT_EQ(headless_refreshes(), std::vector<WindowHandle>{WINDOW});
        EXPECT_FALSE(file_exists(g_app_paths.position_path));
        adjustment_window_refresh(WINDOW, Volume);
        EXPECT_EQ(g_next_position, c.to + 1);
    }
}

TEST(AdjustmentWindow, ChoosingACardInTheListMakesItTheCardReadNext)
{
    open_window("adjust-choose", 0);
    const HeadlessControl& list = headless_control(WINDOW, ADJUST_CARDS);
    struct {
        int32_t card;
        int32_t position;
        const char* upper_label;
    } cases[] = {{55, 1, "上の句: 55 たき"}, {3, 2, "上の句:  3 あし"}, {7, 0, "上の句:  7 あまの"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        int index = -1;
        for (size_t i = 0; i < list.items.size(); i++)
            if (list.items[i].data == c.card - 1) index = (int)i;
        ASSERT_GE(index, 0);
        list_select(WINDOW, ADJUST_CARDS, index);
        adjustment_window_command(WINDOW, Volume, ADJUST_CARDS, ADJUST_LIST_SELECTED);
        EXPECT_EQ(g_reading_position, c.position);
        EXPECT_EQ(window_title(), u8("ひなれこた ( " + std::to_string(c.position) + " / 3 ) "));
        EXPECT_EQ(headless_refreshes().back(), WINDOW);
        adjustment_window_refresh(WINDOW, Volume);
        EXPECT_EQ(text(ADJUST_UPPER_LABEL), u8(c.upper_label));
        EXPECT_EQ(selected_text(), u8(kimariji_of(c.card)));
    }
    EXPECT_FALSE(file_exists(g_app_paths.position_path));

    // A card that the order lacks (a hand-edited yomilist.txt) starts the game again.
    g_reading_order = {7, 55, 12};
    g_reading_position = 1;
    for (size_t i = 0; i < list.items.size(); i++)
        if (list.items[i].data == 3 - 1) list_select(WINDOW, ADJUST_CARDS, (int)i);
    adjustment_window_command(WINDOW, Volume, ADJUST_CARDS, ADJUST_LIST_SELECTED);
    EXPECT_EQ(g_reading_position, 0);
}

// The scroll requests and the steps of each kind, one action each from the middle position.
TEST(AdjustmentWindow, ScrollRequestsMoveByTheKindsStepsAndShowTheValue)
{
    struct {
        AdjustmentKind kind;
        int request;
        int track;          // where the thumb is dragged (thumb requests)
        int position;       // the scroll bar's position after the request
        const char* shown;  // the edit box after the request
    } cases[] = {
        {Volume, SCROLL_LINE_RIGHT, 0, 6, "0.6"},
        {Volume, SCROLL_LINE_LEFT, 0, 4, "0.4"},
        {Volume, SCROLL_PAGE_RIGHT, 0, 15, "1.5"},
        {Volume, SCROLL_PAGE_LEFT, 0, -5, "-0.5"},
        {Volume, SCROLL_LEFT_END, 0, -240, "-24.0"},
        {Volume, SCROLL_RIGHT_END, 0, 240, "24.0"},
        {Volume, SCROLL_THUMB_TRACK, 123, 123, "12.3"},
        {Volume, SCROLL_THUMB_POSITION, 123, 5, "0.5"},
        {Volume, SCROLL_END, 0, 5, "0.5"},
        {Volume, 99, 0, 5, "0.5"},
        {Pitch, SCROLL_PAGE_RIGHT, 0, 7, "0.7"},
        {Pitch, SCROLL_PAGE_LEFT, 0, 3, "0.3"},
        {Pitch, SCROLL_LEFT_END, 0, -40, "-4.0"},
        {Pitch, SCROLL_RIGHT_END, 0, 40, "4.0"},
        {Speed, SCROLL_PAGE_RIGHT, 0, 7, "0.7"},
        {Speed, SCROLL_LINE_LEFT, 0, 4, "0.4"},
        {Speed, SCROLL_THUMB_TRACK, -33, -33, "-3.3"},
    };
    for (const auto& c : cases) {
        for (int bar : {ADJUST_LOWER_SCROLL, ADJUST_UPPER_SCROLL}) {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " request " + std::to_string(c.request) + " bar " +
                         std::to_string(bar));
            open_window("adjust-scroll", 1, c.kind);
            int edit = bar == ADJUST_LOWER_SCROLL ? ADJUST_LOWER_VALUE : ADJUST_UPPER_VALUE;
            type_value(edit, "0.5", c.kind);
            adjustment_window_refresh(WINDOW, c.kind);
            ASSERT_EQ(scroll_at(bar), 5);
            headless_drag_scroll(WINDOW, bar, c.track);
            adjustment_window_scroll(WINDOW, c.kind, bar, c.request);
            EXPECT_EQ(scroll_at(bar), c.position);
            EXPECT_EQ(text(edit), c.shown);
            double stored = bar == ADJUST_LOWER_SCROLL ? g_working_tables[c.kind][7][1] : g_working_tables[c.kind][55][0];
            EXPECT_EQ(stored, atof(c.shown));
            // The other row is left alone.
            int other = bar == ADJUST_LOWER_SCROLL ? ADJUST_UPPER_SCROLL : ADJUST_LOWER_SCROLL;
            EXPECT_EQ(scroll_at(other), 0);
        }
    }
}

TEST(AdjustmentWindow, AStepPastTheEndShowsOneStepOutsideUntilTheEndOfScroll)
{
    open_window("adjust-past-end", 1, Pitch);
    type_value(ADJUST_UPPER_VALUE, "4.0", Pitch);
    adjustment_window_refresh(WINDOW, Pitch);
    ASSERT_EQ(scroll_at(ADJUST_UPPER_SCROLL), 40);
    adjustment_window_scroll(WINDOW, Pitch, ADJUST_UPPER_SCROLL, SCROLL_PAGE_RIGHT);
    EXPECT_EQ(text(ADJUST_UPPER_VALUE), "4.2");
    EXPECT_EQ(scroll_at(ADJUST_UPPER_SCROLL), 40);
    adjustment_window_scroll(WINDOW, Pitch, ADJUST_UPPER_SCROLL, SCROLL_END);
    EXPECT_EQ(text(ADJUST_UPPER_VALUE), "4.0");
    EXPECT_EQ(g_working_tables[Pitch][55][0], 4.0);
}

TEST(AdjustmentWindow, OtherSendersOfScrollNoticesAreIgnored)
{
    open_window("adjust-other-scroll", 1);
    AdjustmentTable before = g_working_tables[Volume];
    for (int sender : {0, (int)ADJUST_LOWER_VALUE, (int)ADJUST_CARDS, 1000})
        adjustment_window_scroll(WINDOW, Volume, sender, SCROLL_RIGHT_END);
    EXPECT_EQ(values_of(g_working_tables[Volume]), values_of(before));
    EXPECT_EQ(text(ADJUST_LOWER_VALUE), "0.0");
    EXPECT_EQ(text(ADJUST_UPPER_VALUE), "0.0");
}

TEST(AdjustmentWindow, ChangeAllShiftsEveryValueOfTheTableOnce)
{
    for (int bar : {ADJUST_LOWER_SCROLL, ADJUST_UPPER_SCROLL}) {
        SCOPED_TRACE(bar);
        open_window("adjust-change-all", 1);
        click(ADJUST_CHANGE_ALL);
        EXPECT_TRUE(headless_control(WINDOW, ADJUST_CHANGE_ALL).checked);
        // One line step: the request, then the end-of-scroll notice that follows it.
        adjustment_window_scroll(WINDOW, Volume, bar, SCROLL_LINE_RIGHT);
        EXPECT_EQ(values_of(g_working_tables[Volume]), std::vector<double>(202, 0.1));
        adjustment_window_scroll(WINDOW, Volume, bar, SCROLL_END);
        // The prelude and the cards outside the set too, and no second shift.
        EXPECT_EQ(values_of(g_working_tables[Volume]), std::vector<double>(202, 0.1));
        EXPECT_EQ(text(ADJUST_LOWER_VALUE), "0.1");
        EXPECT_EQ(text(ADJUST_UPPER_VALUE), "0.1");
        EXPECT_EQ(scroll_at(ADJUST_LOWER_SCROLL), 1);
        EXPECT_EQ(scroll_at(ADJUST_UPPER_SCROLL), 1);
        // The other tables are not touched.
        EXPECT_EQ(values_of(g_working_tables[Pitch]), std::vector<double>(202, 0.0));
    }
    // Clicked again, the box is clear and a step changes its row only.
    click(ADJUST_CHANGE_ALL);
    EXPECT_FALSE(headless_control(WINDOW, ADJUST_CHANGE_ALL).checked);
    scroll(ADJUST_LOWER_SCROLL, SCROLL_PAGE_LEFT);
    EXPECT_EQ(g_working_tables[Volume][7][1], -0.9);
    EXPECT_EQ(g_working_tables[Volume][7][0], 0.1);
    EXPECT_EQ(g_working_tables[Volume][55][0], 0.1);
}

TEST(AdjustmentWindow, ChangeAllShiftsByTheDifferenceFromTheValueShown)
{
    open_window("adjust-change-all-shift", 1);
    g_working_tables[Volume][20][0] = -3.0;
    g_working_tables[Volume][55][0] = 2.0;
    adjustment_window_refresh(WINDOW, Volume);
    click(ADJUST_CHANGE_ALL);
    // 2.0 shown at position 20, page right to 30: every value moves by 1.0.
    scroll(ADJUST_UPPER_SCROLL, SCROLL_PAGE_RIGHT);
    EXPECT_EQ(g_working_tables[Volume][55][0], 3.0);
    EXPECT_EQ(g_working_tables[Volume][20][0], -2.0);
    EXPECT_EQ(g_working_tables[Volume][0][1], 1.0);
    EXPECT_EQ(text(ADJUST_UPPER_VALUE), "3.0");
}

TEST(AdjustmentWindow, ShowingAValueStoresItWithOneDecimalSoClosingAsks)
{
    std::string dir = set_up("adjust-rounded", 1);
    // The voice's file holds 0.25 for the upper verse of card 55, the card read next.
    write_text(dir + "\\@test\\replaygain.txt", "055_1 =   0.250\r\n");
    load_all_adjustments();
    ASSERT_EQ(g_working_tables[Volume][55][0], 0.25);
    adjustment_window_init(WINDOW, Volume);
    double displayed = g_working_tables[Volume][55][0];
    // "%.1f" rounds it to one decimal, one way or the other by the C library.
    EXPECT_NE(displayed, 0.25);
    EXPECT_NEAR(displayed, 0.25, 0.05 + 1e-9);
    EXPECT_EQ(displayed, atof(headless_item_text(WINDOW, ADJUST_UPPER_VALUE).c_str()));
    EXPECT_EQ(g_saved_copies[Volume][55][0], 0.25);

    // The user touched nothing, yet the table differs from the file: closing asks.
    headless_queue_answer(ANSWER_NO);
    click(ADJUST_CLOSE);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    const ShownBox& box = headless_shown_boxes()[0];
    EXPECT_EQ(shown(box.text), shown(DISCARD_QUESTION));
    EXPECT_EQ(u8(box.caption), u8("確認"));
    EXPECT_EQ(box.style, (unsigned)BOX_YESNO);
    EXPECT_EQ(box.owner, WINDOW);
    // No: the window stays, with the changes.
    EXPECT_FALSE(headless_window_destroyed(WINDOW));
    EXPECT_EQ(g_adjustment_windows[Volume], WINDOW);
    EXPECT_TRUE(menu_grayed(1008));
    EXPECT_EQ(g_working_tables[Volume][55][0], displayed);

    // Yes: the table as loaded comes back, and the window goes.
    headless_queue_answer(ANSWER_YES);
    click(ADJUST_CLOSE);
    EXPECT_EQ(headless_shown_boxes().size(), 2u);
    EXPECT_EQ(g_working_tables[Volume][55][0], 0.25);
    EXPECT_TRUE(headless_window_destroyed(WINDOW));
    EXPECT_EQ(g_adjustment_windows[Volume], nullptr);
    EXPECT_FALSE(menu_grayed(1008));
}

TEST(AdjustmentWindow, FiftyDecibelsTypedAreStoredAndTheScrollBarStopsAtItsEnd)
{
    open_window("adjust-fifty", 1);
    type_value(ADJUST_LOWER_VALUE, "50");
    EXPECT_EQ(g_working_tables[Volume][7][1], 50.0);
    // The scroll bar follows at the next refresh, as far as it goes.
    EXPECT_EQ(scroll_at(ADJUST_LOWER_SCROLL), 0);
    adjustment_window_refresh(WINDOW, Volume);
    EXPECT_EQ(scroll_at(ADJUST_LOWER_SCROLL), 240);
    EXPECT_EQ(text(ADJUST_LOWER_VALUE), "50.0");
    EXPECT_EQ(g_working_tables[Volume][7][1], 50.0);
}

// Whatever is typed is stored as the first 30 characters read as a number give, shown by the next
// refresh, and never ends the program (the sanitizer build runs this with the undefined-behaviour
// checks: a value beyond the int range must not be converted to a scroll position as it is).
TEST(AdjustmentWindow, AnyTextTypedIsStoredAsANumberAndShown)
{
    const std::string ones(5000, '1');
    struct {
        const char* name;
        std::string typed;
        double stored;    // right after typing
        int position;     // the scroll bar after the refresh
    } cases[] = {
        {"huge", "1e300", 1e300, 240},
        {"letters", "abc", 0.0, 0},
        {"number then letters", "-7.5dB", -7.5, -75},
        {"far below the range", "-1e9", -1e9, -240},
        {"5000 characters", ones, atof(ones.substr(0, 30).c_str()), 240},
        {"beyond a double", "1e999", 0.0, 0},
        {"not a number", "nan", 0.0, 0},
        {"infinity", "-inf", 0.0, 0},
        {"empty", "", 0.0, 0},
        {"blanks first", "  12.34", 12.34, 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_window("adjust-bad-input", 1);
        type_value(ADJUST_UPPER_VALUE, c.typed);
        EXPECT_EQ(g_working_tables[Volume][55][0], c.stored);
        adjustment_window_refresh(WINDOW, Volume);
        EXPECT_EQ(scroll_at(ADJUST_UPPER_SCROLL), c.position);
        // The refresh shows the value and stores what the text shown reads as.
        std::string shown_text = headless_item_text(WINDOW, ADJUST_UPPER_VALUE);
        EXPECT_EQ(g_working_tables[Volume][55][0], atof(shown_text.substr(0, 30).c_str()));
        EXPECT_TRUE(std::isfinite(g_working_tables[Volume][55][0]));
        // A scroll step from there moves from the scroll bar's own position.
        scroll(ADJUST_UPPER_SCROLL, SCROLL_LINE_LEFT);
        EXPECT_EQ(g_working_tables[Volume][55][0], (std::max(c.position - 1, -240)) / 10.0);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

// A shift that would take a value beyond the doubles leaves that value as it was.
TEST(AdjustmentWindow, ChangeAllNeverMakesAValueInfinite)
{
    open_window("adjust-bad-change-all", 1);
    g_working_tables[Volume][20][0] = 1e308;
    type_value(ADJUST_UPPER_VALUE, "-1e308");
    click(ADJUST_CHANGE_ALL);
    // From -1e308 shown to 0.1: every value moves up by about 1e308.
    scroll(ADJUST_UPPER_SCROLL, SCROLL_LINE_RIGHT);
    for (double value : values_of(g_working_tables[Volume])) ASSERT_TRUE(std::isfinite(value));
    EXPECT_EQ(g_working_tables[Volume][20][0], 1e308);
    EXPECT_EQ(g_working_tables[Volume][40][1], 0.1 + 1e308);
    EXPECT_EQ(g_working_tables[Volume][55][0], -1e308 + (0.1 + 1e308));
}

// A character without a Shift-JIS form cannot be read as typed: the change is refused with a
// message and the value stays as it was.
TEST(AdjustmentWindow, ATextThatCannotBeReadExactlyIsRefused)
{
    open_window("adjust-inexact", 1);
    type_value(ADJUST_LOWER_VALUE, "2.5");
    type_value(ADJUST_LOWER_VALUE, "3<U+1F600>", Volume, false);
    EXPECT_EQ(g_working_tables[Volume][7][1], 2.5);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("エラー:数値の入力に使えない文字が含まれています"));
    EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー"));
    EXPECT_EQ(headless_shown_boxes()[0].owner, WINDOW);
    // A scroll step goes on from the value stored.
    adjustment_window_scroll(WINDOW, Volume, ADJUST_LOWER_SCROLL, SCROLL_LINE_RIGHT);
    EXPECT_EQ(g_working_tables[Volume][7][1], 0.1);
}

TEST(AdjustmentWindow, ClosingWithoutChangesAsksNothing)
{
    open_window("adjust-close", 2, Speed);
    click(Speed, ADJUST_CLOSE);
    EXPECT_TRUE(headless_shown_boxes().empty());
    EXPECT_TRUE(headless_window_destroyed(WINDOW));
    EXPECT_EQ(g_adjustment_windows[Speed], nullptr);
    EXPECT_FALSE(menu_grayed(1010));
    // Closed, it is not brought to the front: the next command opens a new one.
    EXPECT_FALSE(adjustment_window_bring_to_front(Speed));
    EXPECT_TRUE(headless_fronts().empty());
}

TEST(AdjustmentWindow, ANumberEqualsItselfButANaNInTheTableNeverDoes)
{
    open_window("adjust-nan", 1);
    g_working_tables[Volume][40][1] = -0.0;  // equal to the saved 0.0
    click(ADJUST_CLOSE);
    EXPECT_TRUE(headless_shown_boxes().empty());

    open_window("adjust-nan", 1);
    g_working_tables[Volume][40][1] = NAN;
    g_saved_copies[Volume][40][1] = NAN;
    headless_queue_answer(ANSWER_YES);
    click(ADJUST_CLOSE);
    EXPECT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_TRUE(headless_window_destroyed(WINDOW));
}

TEST(AdjustmentWindow, SaveAsksThenWritesTheVoicesFileAndClosingAsksNothingMore)
{
    std::string dir = open_window("adjust-save", 0);
    type_value(ADJUST_LOWER_VALUE, "-1.5");  // the prelude's lower verse
    type_value(ADJUST_UPPER_VALUE, "6");     // the upper verse of card 7
    std::string file = dir + "\\@test\\replaygain.txt";

    // No: nothing is written and the changes stay unsaved.
    headless_queue_answer(ANSWER_NO);
    click(ADJUST_SAVE);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8(SAVE_QUESTION));
    EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("確認"));
    EXPECT_EQ(headless_shown_boxes()[0].style, (unsigned)BOX_YESNO);
    EXPECT_EQ(headless_shown_boxes()[0].owner, WINDOW);
    EXPECT_FALSE(file_exists(file));

    headless_queue_answer(ANSWER_YES);
    click(ADJUST_SAVE);
    EXPECT_EQ(read_text(file), "000_2 =  -1.500\r\n007_1 =   6.000\r\n");
    EXPECT_EQ(values_of(g_saved_copies[Volume]), values_of(g_working_tables[Volume]));
    // Only the volume file.
    EXPECT_FALSE(file_exists(dir + "\\@test\\pitch.txt"));
    EXPECT_FALSE(headless_window_destroyed(WINDOW));

    click(ADJUST_CLOSE);
    EXPECT_EQ(headless_shown_boxes().size(), 2u);
    EXPECT_TRUE(headless_window_destroyed(WINDOW));
    EXPECT_EQ(g_working_tables[Volume][7][0], 6.0);
}

TEST(AdjustmentWindow, AFailedSaveIsReportedAndClosingStillAsksBeforeTheChangesAreLost)
{
    std::string dir = open_window("adjust-save-fails", 1, Pitch);
    type_value(ADJUST_UPPER_VALUE, "1", Pitch);
    // A folder where the file should be: it cannot be replaced.
    ASSERT_TRUE(make_folder((dir + "\\@test\\pitch.txt").c_str()));
    headless_queue_answer(ANSWER_YES);
    click(Pitch, ADJUST_SAVE);
    ASSERT_EQ(headless_shown_boxes().size(), 2u);
    EXPECT_EQ(u8(headless_shown_boxes()[1].text), u8("エラー:[pitch.txt]を保存できませんでした"));
    EXPECT_EQ(u8(headless_shown_boxes()[1].caption), u8("エラー"));
    // Nothing reached the disk: closing asks, and No keeps the window and the typed value.
    headless_queue_answer(ANSWER_NO);
    click(Pitch, ADJUST_CLOSE);
    ASSERT_EQ(headless_shown_boxes().size(), 3u);
    EXPECT_EQ(u8(headless_shown_boxes()[2].caption), u8("確認"));
    EXPECT_FALSE(headless_window_destroyed(WINDOW));
    EXPECT_EQ(g_working_tables[Pitch][(size_t)position_to_card(g_next_position)][0], 1.0);
}

TEST(AdjustmentWindow, AVoiceChangeOpensTheWindowAgainWithTheNewVoicesTable)
{
    std::string dir = set_up("adjust-voice", 1);
    install_test_voice(dir, "other");
    write_text(dir + "\\@other\\pitch.txt", "055_1 = 1.5\r\n007_2 = -0.5\r\n");
    scan_yomite_folders();
    ASSERT_EQ(g_yomite_names.size(), 2u);
    int other = g_yomite_names[0] == "other" ? 0 : 1;
    g_current_yomite = 1 - other;
    select_voice();
    load_all_adjustments();
    adjustment_window_init(WINDOW, Pitch);
    type_value(ADJUST_UPPER_VALUE, "3", Pitch);  // not saved

    choose_voice_command(COMMAND_FIRST_VOICE + other);
    ASSERT_EQ(headless_init_dialogs(), std::vector<WindowHandle>{WINDOW});
    headless_set_window_rect(WINDOW, {5, 5, 5 + WIDTH, 5 + HEIGHT});  // moved by the user
    adjustment_window_init(WINDOW, Pitch);

    // Back in its place, with one entry per card, the new voice's values shown and taken as saved.
    EXPECT_EQ(window_rect(WINDOW).left, MAIN_RECT.left);
    EXPECT_EQ(window_rect(WINDOW).top, MAIN_RECT.bottom);
    EXPECT_EQ(list_texts(), (std::vector<std::string>{u8("あし"), u8("あまの"), u8("たき")}));
    EXPECT_EQ(text(ADJUST_UPPER_VALUE), "1.5");
    EXPECT_EQ(text(ADJUST_LOWER_VALUE), "-0.5");
    EXPECT_EQ(g_working_tables[Pitch][55][0], 1.5);
    EXPECT_EQ(values_of(g_saved_copies[Pitch]), values_of(g_working_tables[Pitch]));
    click(Pitch, ADJUST_CLOSE);
    EXPECT_TRUE(headless_shown_boxes().empty());
    EXPECT_TRUE(headless_window_destroyed(WINDOW));

    // Closed, the window is sent nothing at the next change.
    choose_voice_command(COMMAND_FIRST_VOICE + 1 - other);
    EXPECT_EQ(headless_init_dialogs().size(), 1u);
}

TEST(AdjustmentWindow, AnOpenKindIsBroughtToTheFront)
{
    open_window("adjust-front", 0, Pitch);
    EXPECT_TRUE(adjustment_window_bring_to_front(Pitch));
    EXPECT_FALSE(adjustment_window_bring_to_front(Volume));
    EXPECT_EQ(headless_fronts(), std::vector<WindowHandle>{WINDOW});
}

// The clips played since `before` writes, recognised by their tones.
static std::vector<ClipId> played_since(size_t before)
{
    std::vector<ClipId> clips;
    const std::vector<HeadlessWaveWrite>& writes = headless_wave_writes();
    for (size_t i = before; i < writes.size(); i++)
        clips.push_back(identify_clip(writes[i].bytes.data(), writes[i].bytes.size()));
    return clips;
}

TEST(AdjustmentWindow, PreviewButtonsPlayTheirVerseAndStopItWhenPressedAgain)
{
    open_window("adjust-preview", 1);
    // The upper button: the upper verse of the card read next (55).
    click(ADJUST_UPPER_PREVIEW);
    EXPECT_EQ(played_since(0), (std::vector<ClipId>{{55, 1}}));
    EXPECT_EQ(g_playback_state, PreviewKaminoku);
    // Pressed again while it plays: it stops, and nothing more is played.
    click(ADJUST_UPPER_PREVIEW);
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_FALSE(wave_device_is_open());
    EXPECT_EQ(headless_wave_writes().size(), 1u);

    // After it has played to its end, the button plays it again.
    click(ADJUST_UPPER_PREVIEW);
    play_wave_to_end();
    EXPECT_EQ(g_playback_state, Idle);
    size_t before = headless_wave_writes().size();
    click(ADJUST_UPPER_PREVIEW);
    EXPECT_EQ(played_since(before), (std::vector<ClipId>{{55, 1}}));

    // The lower button switches over to the lower verse of the card read last (7).
    before = headless_wave_writes().size();
    click(ADJUST_LOWER_PREVIEW);
    EXPECT_EQ(played_since(before), (std::vector<ClipId>{{7, 2}}));
    EXPECT_EQ(g_playback_state, PreviewSimonoku);
    click(ADJUST_LOWER_PREVIEW);
    EXPECT_EQ(g_playback_state, Idle);
}

// The root mean square of 16-bit samples over the loud part of a played verse.
static double loud_level(const HeadlessWaveWrite& write)
{
    std::vector<int32_t> samples = samples16(Bytes(write.bytes.begin(), write.bytes.end()));
    double sum = 0;
    size_t count = 0;
    for (int32_t sample : samples)
        if (std::abs(sample) >= 327) {
            sum += (double)sample * sample;
            count++;
        }
    return count ? std::sqrt(sum / (double)count) : 0.0;
}

TEST(AdjustmentWindow, APreviewPlaysTheValueJustEdited)
{
    open_window("adjust-preview-value", 0);
    click(ADJUST_LOWER_PREVIEW);
    ASSERT_EQ(headless_wave_writes().size(), 1u);
    double plain = loud_level(headless_wave_writes()[0]);
    ASSERT_GT(plain, 1000);
    // The prelude's lower verse 6 dB softer: half the level.
    type_value(ADJUST_LOWER_VALUE, "-6");
    click(ADJUST_LOWER_PREVIEW);  // stops the first
    click(ADJUST_LOWER_PREVIEW);
    ASSERT_EQ(headless_wave_writes().size(), 2u);
    EXPECT_EQ(identify_clip(headless_wave_writes()[1].bytes.data(), headless_wave_writes()[1].bytes.size()),
              (ClipId{0, 2}));
    EXPECT_NEAR(loud_level(headless_wave_writes()[1]) / plain, std::pow(10.0, -6 / 20.0), 0.02);
}

TEST(AdjustmentWindow, APreviewEndsAStepUnderWay)
{
    open_window("adjust-preview-step", 1);
    press_read();
    ASSERT_EQ(g_playback_state, ReadingSimonoku);
    size_t before = headless_wave_writes().size();
    click(ADJUST_UPPER_PREVIEW);
    // The step's position stays; the upper verse of the card read next plays alone.
    EXPECT_EQ(g_reading_position, 1);
    EXPECT_EQ(played_since(before), (std::vector<ClipId>{{55, 1}}));
    EXPECT_EQ(g_playback_state, PreviewKaminoku);
    EXPECT_EQ(u8(headless_item_text(TEST_MAIN_WINDOW, ITEM_READ_BUTTON)), u8("詠む"));
    EXPECT_TRUE(headless_menu_bar_enabled());
}

// While an export runs, the window acts on nothing after its per-kind opening.
TEST(AdjustmentWindow, WhileAnExportRunsNothingActs)
{
    set_up("adjust-export", 1);
    g_working_tables[Volume][7][1] = 0.25;
    set_reading_hold(HOLD_EXPORT, true);
    adjustment_window_init(WINDOW, Volume);
    // The per-kind part is done.
    EXPECT_EQ(g_adjustment_windows[Volume], WINDOW);
    EXPECT_TRUE(menu_grayed(1008));
    EXPECT_EQ(u8(headless_window_text(WINDOW)), u8("音量調整"));
    EXPECT_EQ(g_saved_copies[Volume][7][1], 0.25);
    // The rest is not.
    EXPECT_TRUE(list_texts().empty());
    EXPECT_EQ(text(ADJUST_LOWER_LABEL), "");
    EXPECT_EQ(g_working_tables[Volume][7][1], 0.25);

    g_working_tables[Volume][7][1] = 1.0;  // as the user will have seen it
    headless_type(WINDOW, ADJUST_LOWER_VALUE, "9");
    headless_control(WINDOW, ADJUST_CHANGE_ALL).checked = true;
    AdjustmentTable table = g_working_tables[Volume];
    int32_t next = g_next_position;
    adjustment_window_refresh(WINDOW, Volume);
    adjustment_window_command(WINDOW, Volume, ADJUST_LOWER_VALUE, ADJUST_EDIT_CHANGED);
    adjustment_window_command(WINDOW, Volume, ADJUST_CARDS, ADJUST_LIST_SELECTED);
    for (int button : {ADJUST_SAVE, ADJUST_CLOSE, ADJUST_CHANGE_ALL, ADJUST_BACK, ADJUST_FORWARD, ADJUST_LOWER_PREVIEW,
                       ADJUST_UPPER_PREVIEW})
        click(button);
    for (int request : {SCROLL_LINE_RIGHT, SCROLL_PAGE_LEFT, SCROLL_RIGHT_END, SCROLL_END})
        adjustment_window_scroll(WINDOW, Volume, ADJUST_LOWER_SCROLL, request);

    EXPECT_EQ(values_of(g_working_tables[Volume]), values_of(table));
    EXPECT_EQ(g_reading_position, 1);
    EXPECT_EQ(g_next_position, next);
    EXPECT_TRUE(headless_control(WINDOW, ADJUST_CHANGE_ALL).checked);
    EXPECT_EQ(scroll_at(ADJUST_LOWER_SCROLL), 0);
    EXPECT_TRUE(headless_shown_boxes().empty());
    EXPECT_TRUE(headless_wave_writes().empty());
    EXPECT_TRUE(headless_refreshes().empty());
    EXPECT_FALSE(headless_window_destroyed(WINDOW));
    EXPECT_EQ(g_adjustment_windows[Volume], WINDOW);

    // After the export the window works again.
    set_reading_hold(HOLD_EXPORT, false);
    click(ADJUST_FORWARD);
    EXPECT_EQ(g_reading_position, 2);
}
