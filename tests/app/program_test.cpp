#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/process.h"
#include "platform/headless/reset.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/wave_device.h"
#include "reading/playback_state.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"
#include "voices/voices.h"

// A program folder holding the test voice (and the given files); the executable lies in it.
static std::string program_folder(const char* name)
{
    std::string dir = reset_program_state(name);
    reset_program_harness();
    install_test_voice(dir);
    headless_set_executable(dir + "\\hinarekota.exe");
    return dir;
}

// What the program shows and holds while its message loop runs.
struct Running {
    std::string title, button, yomilist, yominum;
    bool guard_held = false;
    std::vector<std::string> voice_items;
};

static Running run_and_look(int exit_code = 0)
{
    Running seen;
    harness_set_loop([&] {
        seen.title = window_title();
        seen.button = u8(headless_item_text(TEST_MAIN_WINDOW, ITEM_READ_BUTTON));
        seen.yomilist = read_text(g_app_paths.order_path);
        seen.yominum = read_text(g_app_paths.position_path);
        seen.guard_held = headless_single_instance_held();
        for (const HeadlessMenuItem& item : headless_menu()[2].popup)
            seen.voice_items.push_back(item.separator ? "-" : u8(item.text));
        return exit_code;
    });
    EXPECT_EQ(run_program(), exit_code);
    return seen;
}

TEST(ProgramStart, FirstStartShufflesAWholeGameAndShowsPositionZero)
{
    std::string dir = program_folder("first-start");
    Running seen = run_and_look();

    EXPECT_EQ(headless_current_folder(), dir);
    EXPECT_EQ(seen.title, u8("ひなれこた ( 0 / 100 ) "));
    EXPECT_EQ(seen.button, u8("詠む"));
    EXPECT_TRUE(seen.guard_held);
    EXPECT_EQ(seen.voice_items, (std::vector<std::string>{"test", "-", u8("チェック(&C)"), u8("音量調整(&A)"),
                                                          u8("音程調整(&P)"), u8("速さ調整(&S)"),
                                                          u8("音量をそろえる(&L)"), u8("録音(&R)...")}));
    EXPECT_EQ(seen.yominum, "000");
    ASSERT_EQ(seen.yomilist.size(), 500u);
    std::vector<bool> seen_card(101, false);
    for (size_t i = 0; i < 500; i += 5) {
        EXPECT_EQ(seen.yomilist.substr(i + 3, 2), "\r\n");
        int card = std::stoi(seen.yomilist.substr(i, 3));
        ASSERT_TRUE(card >= 1 && card <= 100) << card;
        EXPECT_FALSE(seen_card[(size_t)card]) << "card " << card << " twice";
        seen_card[(size_t)card] = true;
    }
    // The guard is let go at the end, and a close is no failure.
    EXPECT_FALSE(headless_single_instance_held());
    EXPECT_TRUE(headless_error_lines().empty()) << shown(headless_error_lines()[0]);
}

TEST(ProgramStart, KeptOrderAndPositionAreReadAndTheDefaultSetComesAfterThePosition)
{
    struct Case {
        const char* config;
        const char* yominum;
        const char* title;  // while running
    } cases[] = {
        {"", "042", "ひなれこた ( 42 / 100 ) "},
        // The default set holds two cards: a kept position beyond them starts the game again.
        {"FUDASET = 0:二枚:むらさめ,すみの\r\n", "050", "ひなれこた ( 0 / 2 ) 二枚"},
        {"FUDASET = 0:二枚:むらさめ,すみの\r\n", "002", "ひなれこた ( 2 / 2 ) 二枚"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yominum);
        program_folder("kept-order");
        std::string order;
        for (int card = 100; card >= 1; card--) order += (card < 10 ? "00" : card < 100 ? "0" : "") + std::to_string(card) + "\r\n";
        write_text(g_app_paths.order_path, order);
        write_text(g_app_paths.position_path, c.yominum);
        if (*c.config) write_text(g_app_paths.config_path, c.config);
        Running seen = run_and_look();
        EXPECT_EQ(seen.title, u8(c.title));
        EXPECT_EQ(seen.yomilist, order) << "a kept order is never shuffled at the start";
        EXPECT_EQ(g_reading_order.size(), 100u);
        EXPECT_EQ(g_reading_order[0], 100);
    }
}

TEST(ProgramStart, ASecondCopyOnlySaysSoAndLeaves)
{
    program_folder("second-copy");
    headless_other_instance(true);
    EXPECT_EQ(run_program(), 0);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    const ShownBox& box = headless_shown_boxes()[0];
    EXPECT_EQ(u8(box.text), u8("ひなれこた はすでに起動しています"));
    EXPECT_EQ(u8(box.caption), u8("(・◇・)"));
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.style, (unsigned)BOX_OK);
    EXPECT_FALSE(harness_window_created());
    EXPECT_FALSE(file_exists(g_app_paths.order_path));
    EXPECT_FALSE(file_exists(g_app_paths.position_path));
    // The first copy goes on: nothing failed.
    EXPECT_TRUE(headless_error_lines().empty());
}

TEST(ProgramStart, ALocationThatNoPathCanNameIsRefusedBeforeAnythingIsWritten)
{
    std::string dir = program_folder("location");
    struct Case {
        std::string exe;
        const char* says;
        std::string line;  // on the standard error
    } cases[] = {
        // A character with no Shift-JIS form: the system's name cannot be written as a path.
        {"", "扱えない文字", "hinarekota: the program's path holds a character with no Shift-JIS form"},
        // 260 bytes and more: a cut name would name another file.
        {dir + "\\" + std::string(260 - dir.size(), 'x') + ".exe", "長すぎます",
         "hinarekota: the program's path is too long for the files kept beside it: " + dir + "\\" +
             std::string(260 - dir.size(), 'x') + ".exe"},
        // The name fits (258 bytes) but the longest file name beside it does not.
        {dir + "\\" + std::string(258 - dir.size() - 7, 'x') + "\\h.exe", "長すぎます",
         "hinarekota: the program's path is too long for the files kept beside it: " + dir + "\\" +
             std::string(258 - dir.size() - 7, 'x') + "\\h.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        headless_reset();
        reset_program_harness();
        headless_set_executable(c.exe);
        EXPECT_EQ(run_program(), EXIT_FAILURE);
        EXPECT_EQ(headless_error_lines(), std::vector<std::string>{c.line});
        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        EXPECT_NE(u8(headless_shown_boxes()[0].text).find(u8(c.says)), std::string::npos)
            << shown(headless_shown_boxes()[0].text);
        EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー"));
        EXPECT_FALSE(harness_window_created());
        EXPECT_FALSE(headless_single_instance_held());
    }
    EXPECT_FALSE(file_exists(dir + "\\yomilist.txt"));
}

// A program that cannot run says why, in a box without an owner (the user sees it even with no
// window of the program) and on the standard error (a log keeps it), and ends with a failure
// exit code: it once ended silently with 0, like a close by the user.
TEST(ProgramStart, AProgramThatCannotRunSaysWhyAndEndsWithAFailure)
{
    struct Case {
        const char* window_failure;  // what the system reported, or "" when it worked
        const char* loop_failure;
        const char* says;  // in the box
        const char* line;  // on the standard error
    } cases[] = {
        {"CreateDialogParamW failed with error 1407", "", "エラー:メインウィンドウを作成できませんでした。\r\n"
                                                          "[CreateDialogParamW failed with error 1407]",
         "hinarekota: the main window could not be created: CreateDialogParamW failed with error 1407"},
        // The loop breaks while a verse plays: the device is closed and the clips freed all the same.
        {"", "GetMessageW failed with error 1400", "エラー:ウィンドウへの操作を受け取れなくなりました。終了します。\r\n"
                                                   "[GetMessageW failed with error 1400]",
         "hinarekota: the message loop failed: GetMessageW failed with error 1400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        program_folder("cannot-run");
        write_text(g_app_paths.config_path, "BUTTON_TO_READ = 0\r\n");
        harness_fail_window(c.window_failure);
        harness_fail_loop(c.loop_failure);
        bool playing = false;
        harness_set_loop([&] {
            press_read();
            playing = headless_wave_playing().size() == 2;
            return 0;
        });
        EXPECT_EQ(run_program(), EXIT_FAILURE);
        EXPECT_EQ(headless_error_lines(), std::vector<std::string>{c.line});
        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        const ShownBox& box = headless_shown_boxes()[0];
        EXPECT_EQ(u8(box.text), u8(c.says));
        EXPECT_EQ(u8(box.caption), u8("エラー"));
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.style, (unsigned)(BOX_OK | BOX_ICON_ERROR));
        EXPECT_FALSE(headless_single_instance_held());
        EXPECT_FALSE(wave_device_is_open());
        EXPECT_EQ(g_live_pair.kaminoku.data, nullptr);
        if (*c.window_failure) {
            // Nothing of the start after the window ran: the kept order is not even made.
            EXPECT_FALSE(harness_window_created());
            EXPECT_FALSE(file_exists(g_app_paths.order_path));
        } else {
            EXPECT_TRUE(playing);
        }
    }
}

// The first step's clips are prepared at the start: the first press plays them without decoding
// (here the recordings are gone by then). A recording that cannot be read is not reported then,
// but by the press, as before.
TEST(ProgramStart, TheFirstStepIsPreparedAtTheStartAndAnUnreadableRecordingIsReportedByThePress)
{
    struct {
        const char* name;
        bool broken;  // the upper verse's recording is unreadable from the start
        std::vector<ClipId> played;
        size_t boxes_at_press;
    } cases[] = {
        {"the recordings are taken away after the start", false, {{59, 2}, {58, 1}}, 0},
        {"the upper verse cannot be read", true, {{59, 2}}, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = program_folder("first-step");
        std::string order;
        for (int card = 100; card >= 1; card--) order += (card < 10 ? "00" : card < 100 ? "0" : "") + std::to_string(card) + "\r\n";
        write_text(g_app_paths.order_path, order);
        write_text(g_app_paths.position_path, "042");
        write_text(g_app_paths.config_path, "BUTTON_TO_READ = 0\r\n");
        std::string upper = dir + "\\@test\\tv_058_1.ogg", lower = dir + "\\@test\\tv_059_2.ogg";
        if (c.broken) write_text(upper, "not an ogg file");
        size_t boxes_at_start = 99;
        std::vector<ClipId> played;
        harness_set_loop([&] {
            boxes_at_start = headless_shown_boxes().size();
            if (!c.broken) {
                EXPECT_TRUE(delete_file(upper.c_str()));
                EXPECT_TRUE(delete_file(lower.c_str()));
            }
            press_read();
            played = clips_written();
            return 0;
        });
        EXPECT_EQ(run_program(), 0);
        EXPECT_EQ(boxes_at_start, 0u);
        EXPECT_EQ(describe(played), describe(c.played));
        EXPECT_EQ(headless_shown_boxes().size(), c.boxes_at_press);
    }
}

TEST(ProgramStart, QuittingDuringAReadingClosesTheDeviceAndFreesTheClips)
{
    program_folder("quit-reading");
    write_text(g_app_paths.config_path, "BUTTON_TO_READ = 0\r\n");
    bool playing = false;
    harness_set_loop([&] {
        press_read();
        playing = g_playback_state == ReadingSimonoku && headless_wave_playing().size() == 2;
        return 0;
    });
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(playing);
    EXPECT_EQ(headless_wave_closes(), 1);
    EXPECT_FALSE(wave_device_is_open());
    EXPECT_EQ(g_live_pair.kaminoku.data, nullptr);
    EXPECT_EQ(g_live_pair.simonoku.data, nullptr);
    EXPECT_EQ(g_playback_state, Idle);
}

TEST(ProgramStart, WithoutAVoiceTheProgramEndsThroughTheFatalError)
{
    std::string dir = reset_program_state("no-voice");
    reset_program_harness();
    headless_set_executable(dir + "\\hinarekota.exe");
    try {
        run_program();
        FAIL() << "the program went on without a voice";
    } catch (const HeadlessProcessEnd& end) {
        EXPECT_EQ(end.code, 0);
    }
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("エラー:読みデータが入ったフォルダが見つかりません"));
    EXPECT_TRUE(file_exists(dir + "\\hinarekota_log.txt"));
}
