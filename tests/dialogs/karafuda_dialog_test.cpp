// The 空札 menu and its window: the number chosen is checked, applied to the game and kept in
// config.txt's KARAFUDA line; the start shows it and keeps a game's karafuda and position.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/program.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "dialogs/karafuda_dialog.h"
#include "platform/files.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/process.h"
#include "platform/menu.h"
#include "platform/window_handle.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle DIALOG = (WindowHandle)0x112;
enum { ID_OK = 1, ID_CANCEL = 2 };

// The one message expected for every refused input, whether it is blank, not a number or out of
// range.
const char REFUSAL[] = "空札の枚数は、0から100までの整数で入力してください。";

// config.txt as a player keeps it: comments, other settings, the card-set block.
const std::string CONFIG_HEAD = "// 練習用\r\nMA_SIMONOKU = 1.5 // 間\r\n";
// The set's three kimariji む, す and め are cards 87, 18 and 57, so every count below starts from 3.
// The two marker lines matter as well: a setting that has no line yet is expected to be added
// above the begin marker.
const std::string CONFIG_BLOCK = "//fudaset_begin\r\nFUDASET = 0:三枚:む,す,め\r\n//fudaset_end\r\n";
// The given line must bring its own \r\n, and "" stands for a file without a KARAFUDA line. The
// tab before THRESHOLD and the comment in the head are there to be compared byte for byte, so a
// save that reformats its neighbours is caught.
std::string config_with(const std::string& karafuda_line) { return CONFIG_HEAD + karafuda_line + "\tTHRESHOLD=0.02\r\n" + CONFIG_BLOCK; }

HeadlessMenuItem menu_item(int command, bool checked = false)
{
    HeadlessMenuItem item;
    item.command = command;
    item.checked = checked;
    return item;
}

// 設定 with the 空札 popup, random reading and the prelude's repeat (on) after it.
void make_menu()
{
    HeadlessMenuItem karafuda, settings;
    for (int command = COMMAND_KARAFUDA_NONE; command <= COMMAND_KARAFUDA_OTHER; command++)
        karafuda.popup.push_back(menu_item(command));
    // checked_items() finds the 空札 popup by its place, so it must stay the first entry here and 設定
    // the first of the whole menu. The prelude's item starts out checked so that a test can notice
    // another setting's mark being cleared.
    settings.popup = {karafuda, menu_item(COMMAND_RANDOM_READ), menu_item(COMMAND_MEMORISATION),
                      menu_item(COMMAND_PRELUDE_REPEAT, true)};
    headless_menu() = {settings};
}

// The checked items among 1011..1015.
std::vector<int> checked_items()
{
    // Returns a list, not a single number, so that two marks left on together, or none, fail the
    // comparison as a wrong mark does.
    std::vector<int> checked;
    for (const HeadlessMenuItem& item : headless_menu()[0].popup[0].popup)
        if (item.checked) checked.push_back(item.command);
    return checked;
}

// The program after its start: the three-card set chosen, the order 100, 99, ..., 1, config.txt
// holding `karafuda_line`, the position at 0.
void started(const char* folder, const std::string& karafuda_line, int32_t karafuda)
{
    // The reset has to come first: the loop below appends to g_reading_order without clearing it,
    // and the tests call this function again for each case. The menu has to be there before the
    // last two calls, which work on it.
    reset_program_state(folder);
    make_menu();
    write_text(g_app_paths.config_path, config_with(karafuda_line));
    for (int32_t card = CARD_COUNT; card >= 1; card--) g_reading_order.push_back(card);
    g_reading_position = 0;
    // The setting is handed over directly and not read from the file just written, so a caller has
    // to keep the two in step itself where that matters.
    g_settings.karafuda = karafuda;
    g_fudaset_list = {{"三枚", "む,す,め", false}};
    build_set_menu();
    show_karafuda_choice();
}

// `count` is the whole game, the set's cards plus the karafuda: 13 for three cards and 10
// karafuda.
std::string title_of(int position, int count)
{
    return u8("ひなれこた ( ") + std::to_string(position) + " / " + std::to_string(count) + u8(" ) 三枚");
}

TEST(KarafudaCommand, EachItemChecksItselfAppliesItsNumberAndRewritesOnlyItsLine)
{
    started("karafuda-menu", "KARAFUDA = 10 // 空札\r\n", 10);
    // The items' commands run on from 1011, so the second one, 1012, stands for 10 karafuda.
    EXPECT_EQ(checked_items(), std::vector<int>{COMMAND_KARAFUDA_NONE + 1});
    EXPECT_EQ(window_title(), title_of(0, 13));
    struct Case {
        int command;
        int32_t number;
    } cases[] = {{1013, 25}, {1014, 50}, {1011, 0}, {1012, 10}, {1013, 25}};
    // The program is not started again between cases, so each choice has to replace the one before
    // it. The numbers go up, down to 0 and up again, ending on 1013 a second time, which shows
    // that earlier karafuda are taken out and not added to: 50 and then 0 gives 3 cards, not 53.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_FALSE(on_command(c.command, 0));
        EXPECT_EQ(g_settings.karafuda, c.number);
        EXPECT_EQ(checked_items(), std::vector<int>{c.command});
        EXPECT_TRUE(menu_item_checked(COMMAND_PRELUDE_REPEAT)) << "another setting's check mark";
        EXPECT_EQ(g_in_set_count, 3 + c.number);
        EXPECT_EQ(window_title(), title_of(0, 3 + c.number));
        // The line is replaced whole: the comment "// 空札" it had at the start is gone after the
        // first choice, while everything around it stays the same.
        EXPECT_EQ(read_text(g_app_paths.config_path), config_with("KARAFUDA = " + std::to_string(c.number) + "\r\n"));
    }
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST(KarafudaCommand, TheStartShowsTheSettingOnItsItemBroughtInto0To100)
{
    // A number that has no item of its own, such as 7 or 100, checks the last item, 1015. Values
    // outside the range are pulled to the nearer end before the item is picked, so -3 checks 1011
    // as 0 does.
    struct Case {
        int32_t in_config, setting;
        int checked;
    } cases[] = {
        {0, 0, 1011}, {10, 10, 1012}, {25, 25, 1013}, {50, 50, 1014}, {7, 7, 1015}, {100, 100, 1015},
        {-3, 0, 1011}, {250, 100, 1015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_config);
        // No KARAFUDA line is written, as the value under test goes in through g_settings; the
        // limits are thus checked on the setting itself.
        started("karafuda-start", "", c.in_config);
        EXPECT_EQ(g_settings.karafuda, c.setting);
        EXPECT_EQ(checked_items(), std::vector<int>{c.checked});
        // A game cannot have more than the hundred cards. The set takes 3 of them, which leaves 97
        // for karafuda, so a setting of 100 still gives 100 cards and not 103.
        EXPECT_EQ(g_in_set_count, c.setting < 97 ? 3 + c.setting : 100);
    }
}

TEST(KarafudaCommand, AFailedSaveSaysSoAndTheChoiceStillHolds)
{
    started("karafuda-save", "KARAFUDA = 10\r\n", 10);
    // The save goes through a temporary file beside config.txt. A folder already standing under
    // that name makes the writing fail without touching config.txt itself.
    ASSERT_TRUE(make_folder(user_file_temporary_path(g_app_paths.config_path).c_str()));
    on_command(COMMAND_KARAFUDA_50, 0);
    // ASSERT, not EXPECT, because the lines below read box 0 and must not run when there is none.
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("コンフィグファイル書き込みエラー"));
    EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー"));
    EXPECT_EQ(headless_shown_boxes()[0].owner, TEST_MAIN_WINDOW);
    EXPECT_EQ(g_settings.karafuda, 50);
    EXPECT_EQ(checked_items(), std::vector<int>{COMMAND_KARAFUDA_50});
    EXPECT_EQ(g_in_set_count, 53);
    // The old file is still complete, so after a failed save the choice of 50 lives only in
    // memory.
    EXPECT_EQ(read_text(g_app_paths.config_path), config_with("KARAFUDA = 10\r\n"));
}

TEST(KarafudaDialog, AWholeNumberFrom0To100IsTakenLikeAnItemOfTheMenu)
{
    // Blanks at either end and leading zeros do not count, and full-width digits and spaces are
    // read like the plain ones. The number alone decides which item is checked: a typed 25 checks
    // the item for 25, not the one that opens this window.
    struct Case {
        const char* typed;
        int32_t number;
        int checked;
    } cases[] = {
        {"7", 7, 1015},
        {"0", 0, 1011},
        {"100", 100, 1015},
        {"007", 7, 1015},
        {" 25\t", 25, 1013},
        {"５０", 50, 1014},    // full-width digits
        {"　１２　", 12, 1015},  // and full-width spaces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.typed));
        started("karafuda-dialog", "KARAFUDA = 10\r\n", 10);
        // Filling the window must show the setting in force, here 10, before anything is typed
        // over it.
        karafuda_dialog_init(DIALOG);
        EXPECT_EQ(headless_control(DIALOG, KARAFUDA_NUMBER).text, "10");
        headless_type(DIALOG, KARAFUDA_NUMBER, c.typed);
        karafuda_dialog_command(DIALOG, ID_OK, 0);
        int result = 0;
        EXPECT_TRUE(headless_dialog_ended(DIALOG, &result));
        EXPECT_EQ(result, ID_OK);
        EXPECT_TRUE(headless_shown_boxes().empty());
        EXPECT_EQ(g_settings.karafuda, c.number);
        EXPECT_EQ(checked_items(), std::vector<int>{c.checked});
        EXPECT_EQ(g_in_set_count, c.number < 97 ? 3 + c.number : 100);
        // The file gets the number as read, not the text as typed: "007" is saved as 7 and "５０" as
        // 50.
        EXPECT_EQ(read_text(g_app_paths.config_path), config_with("KARAFUDA = " + std::to_string(c.number) + "\r\n"));
    }
}

TEST(KarafudaDialog, AnythingElseIsRefusedAndTheWindowStaysOpen)
{
    // Each entry fails for its own reason: blank, letters, a sign even before a number in range,
    // just past 100 in both widths, a fraction, a space between digits, trailing letters, a
    // hexadecimal form. The last has twenty digits, more than 64 bits can hold, and must not wrap
    // round to a number in range.
    const char* refused[] = {"", " ", "abc", "-1", "+3", "101", "１０１", "1.5", "1 2", "12a", "0x10", "99999999999999999999"};
    for (const char* typed : refused) {
        SCOPED_TRACE(u8(typed));
        started("karafuda-refused", "KARAFUDA = 10\r\n", 10);
        karafuda_dialog_init(DIALOG);
        headless_type(DIALOG, KARAFUDA_NUMBER, typed);
        karafuda_dialog_command(DIALOG, ID_OK, 0);
        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8(REFUSAL));
        EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー"));
        // The box belongs to the dialog, not to the main window as the box for a failed save does.
        EXPECT_EQ(headless_shown_boxes()[0].owner, DIALOG);
        EXPECT_FALSE(headless_dialog_ended(DIALOG));
        EXPECT_EQ(g_settings.karafuda, 10);
        EXPECT_EQ(g_in_set_count, 13);
        EXPECT_EQ(read_text(g_app_paths.config_path), config_with("KARAFUDA = 10\r\n"));
    }

    // A character with no Shift-JIS form, beside digits, is no number either.
    started("karafuda-not-exact", "KARAFUDA = 10\r\n", 10);
    karafuda_dialog_init(DIALOG);
    // The false marks the text as one that could not be converted exactly. The digit 2 in front
    // would be a fair number alone, so this shows that the text is refused whole and not read up
    // to the odd character.
    headless_type(DIALOG, KARAFUDA_NUMBER, "2<U+1D7DC>", false);
    karafuda_dialog_command(DIALOG, ID_OK, 0);
    EXPECT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_FALSE(headless_dialog_ended(DIALOG));
    EXPECT_EQ(g_settings.karafuda, 10);

    // Cancel ends the window with nothing changed, whatever was typed.
    headless_type(DIALOG, KARAFUDA_NUMBER, "50");
    // The window is still the one that refused the text above, so Cancel is also shown to work
    // after a refusal.
    karafuda_dialog_command(DIALOG, ID_CANCEL, 0);
    int result = 0;
    EXPECT_TRUE(headless_dialog_ended(DIALOG, &result));
    EXPECT_EQ(result, ID_CANCEL);
    EXPECT_EQ(g_settings.karafuda, 10);
    EXPECT_EQ(checked_items(), std::vector<int>{COMMAND_KARAFUDA_NONE + 1});
    EXPECT_EQ(read_text(g_app_paths.config_path), config_with("KARAFUDA = 10\r\n"));
}

TEST(KarafudaStart, ARestartKeepsTheGamesKarafudaAndItsPosition)
{
    struct Case {
        const char* karafuda_line;
        const char* title;
        std::vector<int32_t> read;  // the cards of the game, in reading order
    } cases[] = {
        // The position 4 lies among the karafuda's game of five; they are the first two cards
        // of the kept order outside the set.
        {"KARAFUDA = 2\r\n", "ひなれこた ( 4 / 5 ) 三枚", {100, 99, 87, 57, 18}},
        // Without them the game has three cards, and the position starts it again.
        {"", "ひなれこた ( 0 / 3 ) 三枚", {87, 57, 18}},
        {"KARAFUDA = 250\r\n", "ひなれこた ( 4 / 100 ) 三枚", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.karafuda_line);
        // This test does not use started(): it lays out the files of an earlier session and lets
        // run_program() read them, so the KARAFUDA line is really parsed here.
        std::string dir = reset_program_state("karafuda-restart");
        reset_program_harness();
        install_test_voice(dir);
        headless_set_executable(dir + "\\hinarekota.exe");
        std::string order;
        // One card to a line, in three digits with leading zeros: 100, 099, ..., 001.
        for (int card = 100; card >= 1; card--)
            order += (card < 10 ? "00" : card < 100 ? "0" : "") + std::to_string(card) + "\r\n";
        write_text(g_app_paths.order_path, order);
        write_text(g_app_paths.position_path, "004");
        write_text(g_app_paths.config_path, std::string(c.karafuda_line) + CONFIG_BLOCK);
        std::string title;
        std::vector<int32_t> read;
        // Stands in for the program's own loop, so it runs once the start is done. Title and cards
        // are copied here, while the program is up, and compared after run_program() has returned.
        harness_set_loop([&] {
            title = window_title();
            // Positions count from 1. With two karafuda the falling order gives 100 and 99 first,
            // then the set's 87, 57 and 18.
            for (int32_t position = 1; position <= g_in_set_count; position++) read.push_back(position_to_card(position));
            return 0;
        });
        EXPECT_EQ(run_program(), 0);
        EXPECT_EQ(title, u8(c.title));
        // An empty list means the cards are not compared; the case with all hundred cards checks
        // only its title.
        if (!c.read.empty()) {
            EXPECT_EQ(read, c.read);
        }
        EXPECT_EQ(read_text(g_app_paths.order_path), order);
    }
}

}  // namespace

namespace {

// The karafuda drawn now.
std::vector<int32_t> karafuda_now()
{
    // Cards are collected in rising number, not in the order drawn, so 79 and 78 are expected as
    // {78, 79}.
    std::vector<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (g_karafuda_flags[card]) cards.push_back(card);
    return cards;
}

TEST(KarafudaDialog, TheTomofudaBoxDrawsTheKarafudaFromThemAndKeepsItsLineOnlyWhenChanged)
{
    // The order falls from 100, so the karafuda of あし are 100, 99 without the box and its two
    // latest tomofuda 79, 78 with it.
    struct Case {
        const char* name;
        std::string line_before;  // the KARAFUDA_TOMOFUDA line config.txt holds ("" none)
        int32_t setting;
        bool checked;
        std::string line_after;
        std::vector<int32_t> karafuda;
    } cases[] = {
        {"turned on", "", 0, true, "KARAFUDA_TOMOFUDA = 1\r\n", {78, 79}},
        {"turned off", "KARAFUDA_TOMOFUDA = 1 // 友札\r\n", 1, false, "KARAFUDA_TOMOFUDA = 0\r\n", {99, 100}},
        // Unchanged, its line is not written: the comment stays, and no line is added.
        {"left on", "KARAFUDA_TOMOFUDA = 1 // 友札\r\n", 1, true, "KARAFUDA_TOMOFUDA = 1 // 友札\r\n", {78, 79}},
        {"left off", "", 0, false, "", {99, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started("karafuda-tomofuda", "KARAFUDA = 10\r\n", 10);
        // Replaces the file started() wrote, leaving out the THRESHOLD line so that the KARAFUDA
        // line, the line under test and the card-set block follow one another directly.
        write_text(g_app_paths.config_path, CONFIG_HEAD + "KARAFUDA = 10\r\n" + c.line_before + CONFIG_BLOCK);
        // Has to agree with line_before, because the file is not read again here; whether the box
        // counts as changed is judged against this setting.
        g_settings.karafuda_tomofuda = c.setting;
        select_card_set("あし");
        karafuda_dialog_init(DIALOG);
        EXPECT_EQ(headless_control(DIALOG, KARAFUDA_TOMOFUDA).checked, c.setting == 1);
        check_item(DIALOG, KARAFUDA_TOMOFUDA, c.checked);
        // The number goes from 10 to 2 in every case, so the file is saved each time. That gives
        // the "left on" and "left off" cases their meaning: the save happens and still leaves the
        // KARAFUDA_TOMOFUDA line alone.
        headless_type(DIALOG, KARAFUDA_NUMBER, "2");
        karafuda_dialog_command(DIALOG, ID_OK, 0);
        EXPECT_TRUE(headless_dialog_ended(DIALOG));
        EXPECT_TRUE(headless_shown_boxes().empty());
        EXPECT_EQ(g_settings.karafuda_tomofuda, c.checked ? 1 : 0);
        EXPECT_EQ(karafuda_now(), c.karafuda);
        // A new line goes above the card-set block, after the KARAFUDA line.
        EXPECT_EQ(read_text(g_app_paths.config_path), CONFIG_HEAD + "KARAFUDA = 2\r\n" + c.line_after + CONFIG_BLOCK);
    }

    // Cancel leaves the box's setting and the file as they were.
    started("karafuda-tomofuda-cancel", "KARAFUDA = 10\r\n", 10);
    karafuda_dialog_init(DIALOG);
    // The box is changed but OK is never pressed, so neither the setting nor a new line in the
    // file may appear.
    check_item(DIALOG, KARAFUDA_TOMOFUDA, true);
    karafuda_dialog_command(DIALOG, ID_CANCEL, 0);
    EXPECT_EQ(g_settings.karafuda_tomofuda, 0);
    EXPECT_EQ(read_text(g_app_paths.config_path), config_with("KARAFUDA = 10\r\n"));
}

}  // namespace
