#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/program.h"
#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/process.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "reading/playback_state.h"
#include "reading/reading_clips.h"
#include "reading/restart_reading.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

// The main window as after the start: the template's menu, the test voice, all cards in play.
static void start_window(const char* folder)
{
    // The resets come first because everything below fills the state they clear. restart_reading
    // comes last, once the menu, the voice and the cards in play are set up.
    reset_program_state(folder);
    reset_program_harness();
    use_test_voice();
    headless_menu() = main_menu_template();
    for (int card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = 1;
    g_in_set_count = CARD_COUNT;
    // No delay after a press: the tests expect ReadingSimonoku directly after the click, with no
    // timer to run in between.
    g_settings.button_to_read = 0;
    restart_reading();
}

TEST(MainWindowCommands, QuitAsksAndOnlyYesDestroysTheWindow)
{
    // COMMAND_OK asks the same question as COMMAND_QUIT, so each id runs with both answers.
    struct Case {
        int id;
        int answer;
    } cases[] = {{COMMAND_QUIT, ANSWER_NO}, {COMMAND_QUIT, ANSWER_YES}, {COMMAND_OK, ANSWER_NO}, {COMMAND_OK, ANSWER_YES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.answer == ANSWER_YES ? " yes" : " no"));
        // Started afresh for each case, because the boxes and the wave closes below are counted
        // from zero.
        start_window("quit");
        // A reading is going on: "No" must leave it playing.
        on_command(ITEM_READ_BUTTON, NOTIFY_CLICKED);
        ASSERT_EQ(g_playback_state, ReadingSimonoku);
        // Queued ahead, since the box is shown and answered inside on_command.
        headless_queue_answer(c.answer);
        bool destroyed = on_command(c.id, 0);

        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        const ShownBox& box = headless_shown_boxes()[0];
        EXPECT_EQ(u8(box.text), u8("本当に終了しますか？"));
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.style, (unsigned)BOX_YESNO);
        EXPECT_EQ(box.owner, TEST_MAIN_WINDOW);
        // The result of on_command tells whether the window was destroyed; the platform's own
        // record must agree with it.
        EXPECT_EQ(destroyed, c.answer == ANSWER_YES);
        EXPECT_EQ(headless_main_window_destroyed(), c.answer == ANSWER_YES);
        if (c.answer == ANSWER_NO) {
            EXPECT_EQ(g_playback_state, ReadingSimonoku);
            // The state alone could stay ReadingSimonoku over a silent device, so the two clips of
            // the step must still be playing and the device must not have been closed.
            EXPECT_EQ(headless_wave_playing().size(), 2u);
            EXPECT_EQ(headless_wave_closes(), 0);
        }
    }
}

TEST(MainWindowCommands, ShuffleAsksBeforeStartingTheGameAgain)
{
    for (int answer : {ANSWER_NO, ANSWER_YES}) {
        SCOPED_TRACE(answer == ANSWER_YES ? "yes" : "no");
        start_window("shuffle");
        // The position is set in memory and saved as well, so that "yes" has both to bring back to
        // the start: 37 becomes 0, and the file "000".
        g_reading_position = 37;
        save_position(37);
        std::string order = read_text(g_app_paths.order_path);
        headless_queue_answer(answer);
        EXPECT_FALSE(on_command(COMMAND_SHUFFLE, 0));
        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("札をシャッフルし、最初から読み直してよろしいですか？"));
        EXPECT_EQ(headless_shown_boxes()[0].caption, "");
        EXPECT_EQ(headless_shown_boxes()[0].style, (unsigned)BOX_YESNO);
        if (answer == ANSWER_YES) {
            EXPECT_EQ(g_reading_position, 0);
            EXPECT_EQ(read_text(g_app_paths.position_path), "000");
            // The whole text of the order file is compared: equal text would mean that no new
            // order was saved.
            EXPECT_NE(read_text(g_app_paths.order_path), order);
        } else {
            EXPECT_EQ(g_reading_position, 37);
            EXPECT_EQ(read_text(g_app_paths.order_path), order);
        }
    }
}

TEST(MainWindowCommands, ModesFlipTheirOwnCheckMark)
{
    start_window("modes");
    // The second command takes back the first, so each mode is off again before the next one is
    // tried.
    for (int id : {COMMAND_AUTO_READ, COMMAND_RANDOM_READ}) {
        SCOPED_TRACE(id);
        on_command(id, 0);
        EXPECT_TRUE(has_check_mark(id));
        on_command(id, 0);
        EXPECT_FALSE(has_check_mark(id));
    }
}

TEST(MainWindowCommands, OnlyAClickOfTheReadButtonReads)
{
    start_window("read-button");
    on_command(ITEM_READ_BUTTON, 1);  // focus and other notifications
    EXPECT_EQ(g_playback_state, Idle);
    // An idle state would not show a device opened for nothing, so the opens are counted as well.
    EXPECT_EQ(headless_wave_opens(), 0);
    on_command(ITEM_READ_BUTTON, NOTIFY_CLICKED);
    EXPECT_EQ(g_playback_state, ReadingSimonoku);
    EXPECT_EQ(headless_wave_opens(), 1);
}

TEST(MainWindowCommands, CommandsReachTheirWindowsVoicesAndSets)
{
    start_window("routing");
    const int windows[] = {COMMAND_MOVE, COMMAND_EXPORT, COMMAND_KIMARIJI, COMMAND_VERSION, COMMAND_VOLUME,
                           COMMAND_PITCH, COMMAND_SPEED, 2001, COMMAND_SET_EDITOR, COMMAND_STUDIO};
    // The harness notes which window each command asks for. None of these commands ends the
    // program, so on_command returns false.
    for (int id : windows) EXPECT_FALSE(on_command(id, 0));
    // The lists are compared whole, so a window opened twice, left out or out of turn fails.
    EXPECT_EQ(harness_opened_windows(), std::vector<int>(std::begin(windows), std::end(windows)));

    // The second set of the menu: its cards become the game.
    g_fudaset_list = {{"一", "む", false}, {"二", "すみの,むら", false}};
    // The menu is built from g_fudaset_list, so the list has to be filled before.
    // COMMAND_FIRST_SET + 1 then means index 1, the set with two cards.
    build_set_menu();
    on_command(COMMAND_FIRST_SET + 1, 0);
    EXPECT_EQ(g_active_set_index, 1);
    EXPECT_EQ(g_in_set_count, 2);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 0 / 2 ) 二"));

    // Unknown ids do nothing.
    size_t boxes = headless_shown_boxes().size();
    for (int id : {0, 3, 1011, 2041, 2050, 2151}) EXPECT_FALSE(on_command(id, 0));
    // Compared with the count taken before the loop, so boxes of earlier commands do not matter.
    EXPECT_EQ(headless_shown_boxes().size(), boxes);
    EXPECT_EQ(harness_opened_windows().size(), std::size(windows));
}

TEST(MainWindowCommands, ButtonFontFollowsTheWindowHeightInSteps)
{
    // The figures agree with (height / 32 + 1) * 32 / 3 in whole numbers: a height of 95 gives (2
    // + 1) * 32 / 3 = 32, and 96 gives (3 + 1) * 32 / 3 = 42. The pairs 31 and 32, 63 and 64, 95
    // and 96 stand on the two sides of a step.
    struct Case {
        int height, font;
    } cases[] = {{0, 10}, {31, 10}, {32, 21}, {63, 21}, {64, 32}, {95, 32}, {96, 42}, {100, 42}, {127, 42}, {1000, 341}};
    for (const Case& c : cases) EXPECT_EQ(button_font_height(c.height), c.font) << c.height;
}

// 設定 › 序歌の下の句を繰り返す: the check mark, the setting and its line of config.txt change
// together, every other byte of the file stays, and the next reading of the prelude follows.
TEST(MainWindowCommands, PreludeRepeatFlipsItsMarkTheSettingAndItsLineOfTheConfigFile)
{
    start_window("prelude-repeat");
    use_test_voice(true);
    // The item as the resource script places it in 設定, unless the test menu has it already.
    if (!set_menu_check(COMMAND_PRELUDE_REPEAT, false)) {
        // set_menu_check serves as the search here: false means that the menu has no such item. An
        // item it does find is left unchecked, as the start of the test needs.
        HeadlessMenuItem item;
        item.command = COMMAND_PRELUDE_REPEAT;
        item.text = "序歌の下の句を繰り返す(&J)";
        headless_menu()[1].popup.push_back(item);
    }
    const std::string block = "//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = 0\r\nFUDASET = 0:赤:あき\r\n//fudaset_end\r\n";
    const std::string before = "// 練習用\r\nMA_SIMONOKU = 0.5 // 間\r\n" + block;
    write_text(g_app_paths.config_path, before);
    ASSERT_FALSE(has_check_mark(COMMAND_PRELUDE_REPEAT));

    // The first step finds no JOKA_REPEAT line, so one is added just before the card set block;
    // the later steps change that line where it stands. The steps build on each other, and the
    // last leaves the repeat on for the reading below.
    struct Step {
        bool on;
        std::string file;
    } steps[] = {
        {true, "// 練習用\r\nMA_SIMONOKU = 0.5 // 間\r\nJOKA_REPEAT = 1\r\n" + block},
        {false, "// 練習用\r\nMA_SIMONOKU = 0.5 // 間\r\nJOKA_REPEAT = 0\r\n" + block},
        {true, "// 練習用\r\nMA_SIMONOKU = 0.5 // 間\r\nJOKA_REPEAT = 1\r\n" + block},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.on ? "on" : "off");
        EXPECT_FALSE(on_command(COMMAND_PRELUDE_REPEAT, 0));
        EXPECT_EQ(has_check_mark(COMMAND_PRELUDE_REPEAT), step.on);
        EXPECT_EQ(g_settings.joka_repeat, step.on ? 1 : 0);
        // Compared as bytes, so that a changed line end or a converted character would show.
        EXPECT_EQ(read_bytes(g_app_paths.config_path), bytes_of(step.file));
        EXPECT_TRUE(headless_shown_boxes().empty());
    }

    // The first press reads the prelude's upper verse, its lower verse and the lower verse again.
    on_command(ITEM_READ_BUTTON, NOTIFY_CLICKED);
    // Stops the test here when no clip was made, before the pointer arithmetic below.
    ASSERT_NE(g_live_pair.simonoku.data, nullptr);
    // start and length both count from data: the sound ends at data + length, not at start +
    // length.
    Bytes simonoku(g_live_pair.simonoku.data + g_live_pair.simonoku.start, g_live_pair.simonoku.data + g_live_pair.simonoku.length);
    EXPECT_EQ(clips_of(loud_segments(simonoku)), (std::vector<ClipId>{{0, 1}, {0, 2}, {0, 2}}));

    // A config.txt that cannot be rewritten: the error, the old file whole; the mark and the
    // setting still follow the command for this run.
    std::string saved = read_text(g_app_paths.config_path);
    // A folder under the temporary file's name keeps that file from being created, so the rewrite
    // fails before it reaches config.txt.
    ASSERT_TRUE(make_folder(user_file_temporary_path(g_app_paths.config_path).c_str()));
    EXPECT_FALSE(on_command(COMMAND_PRELUDE_REPEAT, 0));
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("コンフィグファイル書き込みエラー"));
    EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー"));
    EXPECT_EQ(headless_shown_boxes()[0].owner, TEST_MAIN_WINDOW);
    EXPECT_EQ(read_text(g_app_paths.config_path), saved);
    // The steps left the repeat on, so this command turns it off although the file keeps
    // JOKA_REPEAT = 1.
    EXPECT_FALSE(has_check_mark(COMMAND_PRELUDE_REPEAT));
    EXPECT_EQ(g_settings.joka_repeat, 0);
}

// ヘルプ › 使い方 opens guide.html beside the program; without it the player is told where the
// guide is found, and without a program to show it, that the guide is there and how to open it.
// Seen: a guide that no browser opened was reported as missing.
TEST(Commands, TheGuideOpensFromBesideTheProgram)
{
    const std::string missing = u8("使い方(guide.html)が見つかりません。\r\nguide.html は、配布しているzipファイルの中の、hinarekota.exe と同じフォルダにあります。");
    for (int situation = 0; situation < 3; situation++) {
        SCOPED_TRACE(situation);
        std::string dir = reset_program_state("guide");
        std::string guide = dir + "\\guide.html";
        if (situation != 0) write_text(guide, "<html></html>");
        headless_fail_open_document(situation == 2);
        on_command(COMMAND_GUIDE, 0);
        if (situation == 0) EXPECT_TRUE(headless_opened_documents().empty());
        else EXPECT_EQ(headless_opened_documents(), std::vector<std::string>{guide});
        if (situation == 1) {
            EXPECT_TRUE(headless_shown_boxes().empty());
        } else {
            ASSERT_EQ(headless_shown_boxes().size(), 1u);
            const std::string no_browser = u8("使い方(guide.html)はありますが、ブラウザで開けませんでした。\r\n"
                                              "エクスプローラーでこのファイルをダブルクリックして開いてください。\r\n[") + u8(guide) + "]";
            EXPECT_EQ(u8(headless_shown_boxes()[0].text), situation == 0 ? missing : no_browser);
        }
    }
}
