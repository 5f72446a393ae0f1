// The audio check window driven as the user drives it: the voice list when it opens, a check of
// the chosen voice with both texts shown as they grow, and the voice the reading uses left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/current_voice.h"
#include "dialogs/audio_check_dialog.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/clock.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/window_handle.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle WINDOW = (WindowHandle)0x106;
const int CLICKED = 0;

const std::string INFO_HEAD = "-- 音声ファイル情報 --\r\n";
const std::string RESULT_HEAD = "-- 結果 --\r\n";
const std::string DONE_CLEAN = "完了しました。\r\nエラーはありませんでした。\r\n";
const std::string DONE_ERRORS = "完了しました。\r\nエラー発見!! 修正して下さい。\r\n";
// Every information entry of a clip of the test voice has this middle.
const std::string ENTRY = " ] \r\n  16 bit, 22050 Hz,  MONO -> HEAD = ";

size_t count(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) n++;
    return n;
}

class AudioCheckDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = reset_program_state("audio_check_dialog");
        // The reading uses the complete voice in the middle of the list; the first voice lacks the
        // upper verse of card 42 and has noise for the lower verse of card 77.
        g_yomite_names = {"壊れた声", "読手ソ表", "三人目"};
        g_current_yomite = 1;
        g_clip_prefix = "tv";
        install_test_voice(base, "読手ソ表");
        broken = install_test_voice(base, "壊れた声");
        EXPECT_TRUE(delete_file((broken + "\\tv_042_1.ogg").c_str()));
        write_text(broken + "\\tv_077_2.ogg", "OggS\x01\x02 no stream here, only noise");
    }
    void TearDown() override { reset_voices(); }

    const HeadlessControl& info() { return headless_control(WINDOW, ITEM_CHECK_INFO); }
    const HeadlessControl& result() { return headless_control(WINDOW, ITEM_CHECK_RESULT); }

    // The reading's voice is where it was, and the run left no temporary file and no box.
    void expect_nothing_changed_for_the_reading()
    {
        EXPECT_EQ(g_current_yomite, 1);
        EXPECT_EQ(g_clip_prefix, "tv");
        EXPECT_FALSE(temp_wav_left());
        EXPECT_FALSE(temp_wav_left());
        EXPECT_TRUE(headless_shown_boxes().empty());
        EXPECT_FALSE(headless_dialog_ended(WINDOW));
    }

    std::string base, broken;
};

TEST_F(AudioCheckDialog, OpensWithEveryVoiceInOrderAndTheActiveOneChosen)
{
    for (int32_t current : {0, 1, 2}) {
        SCOPED_TRACE(current);
        WindowHandle window = (WindowHandle)(intptr_t)(0x200 + current);  // a window opened anew
        g_current_yomite = current;
        audio_check_dialog_init(window, AudioCheckDialogData());

        const HeadlessControl& list = headless_control(window, ITEM_CHECK_VOICE);
        ASSERT_EQ(list.items.size(), 3u);
        for (size_t i = 0; i < 3; i++) EXPECT_EQ(u8(list.items[i].text), u8(g_yomite_names[i])) << i;
        EXPECT_EQ(list.selection, current);
        // Nothing is checked before the user asks.
        EXPECT_EQ(headless_control(window, ITEM_CHECK_INFO).shown, 0);
        EXPECT_EQ(headless_control(window, ITEM_CHECK_RESULT).shown, 0);
        EXPECT_EQ(g_current_yomite, current);
    }
}

// The studio opens the window on the voice it just completed: the record's voice is chosen in
// place of the active one, and only in the window it was given to.
TEST_F(AudioCheckDialog, TheRecordsVoiceIsChosenInPlaceOfTheActiveOne)
{
    AudioCheckDialogData from_studio;
    from_studio.voice = 2;
    const WindowHandle studio_check = (WindowHandle)0x210, menu_check = (WindowHandle)0x211;
    audio_check_dialog_init(studio_check, from_studio);
    EXPECT_EQ(headless_control(studio_check, ITEM_CHECK_VOICE).selection, 2);
    EXPECT_EQ(g_current_yomite, 1) << "the reading keeps its voice";
    // The menu's check that follows opens on the active voice again.
    audio_check_dialog_init(menu_check, AudioCheckDialogData());
    EXPECT_EQ(headless_control(menu_check, ITEM_CHECK_VOICE).selection, 1);
}

// The texts are shown at the start, then as they grow at most every tenth of a second, and whole at
// the end, however fast the files go by.
TEST_F(AudioCheckDialog, ACompleteVoiceShowsItsEntriesAsTheyGrowAndNoError)
{
    struct {
        uint32_t ms_per_text;  // the clock's advance from one change of a text to the next
        int info_min, info_max, result_shown;
    } cases[] = {
        {0, 2, 2, 2},              // at once: each text at the start and at the end
        {1000, 202, 202, 2},       // slowly: the information after every entry
        {30, 45, 55, 2},           // 203 changes 30 ms apart: every fourth (120 ms)
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ms_per_text);
        WindowHandle window = (WindowHandle)(intptr_t)(0x300 + c.ms_per_text);
        headless_set_tick(5000, c.ms_per_text);
        audio_check_dialog_init(window, AudioCheckDialogData());
        audio_check_dialog_command(window, ITEM_CHECK_START, CLICKED);
        const HeadlessControl& info = headless_control(window, ITEM_CHECK_INFO);
        const HeadlessControl& result = headless_control(window, ITEM_CHECK_RESULT);
        EXPECT_EQ(info.text.compare(0, INFO_HEAD.size(), INFO_HEAD), 0);
        EXPECT_EQ(count(info.text, ENTRY), 201u);
        EXPECT_EQ(count(info.text, "[ " + base + "\\@読手ソ表\\tv_100_2.ogg" + ENTRY), 1u);
        EXPECT_EQ(u8(result.text), u8(RESULT_HEAD + DONE_CLEAN));
        EXPECT_GE(info.shown, c.info_min);
        EXPECT_LE(info.shown, c.info_max);
        EXPECT_EQ(result.shown, c.result_shown);
        expect_nothing_changed_for_the_reading();
    }
}

TEST_F(AudioCheckDialog, TheChosenVoiceIsCheckedAndEachPressStartsAfresh)
{
    audio_check_dialog_init(WINDOW, AudioCheckDialogData());
    list_select(WINDOW, ITEM_CHECK_VOICE, 0);  // the user picks the broken voice
    // Each file takes a second: every change of a text is shown.
    headless_set_tick(0, 1000);
    audio_check_dialog_command(WINDOW, ITEM_CHECK_START, CLICKED);

    EXPECT_EQ(u8(result().text), u8(RESULT_HEAD + "エラー!! [ " + broken + "\\tv_042_1.ogg ] が見つかりません\r\n" +
                                     "エラー!! [ " + broken + "\\tv_077_2.ogg ] は不正な音声ファイルです。\r\n" +
                                     DONE_ERRORS));
    EXPECT_EQ(count(info().text, ENTRY), 199u);
    EXPECT_EQ(count(info().text, "[ " + broken + "\\"), 199u);
    EXPECT_EQ(count(info().text, "tv_042_1.ogg") + count(info().text, "tv_077_2.ogg"), 0u);
    // Each error line was shown as it came.
    EXPECT_EQ(result().shown, 1 + 2 + 1);
    EXPECT_EQ(info().shown, 1 + 199);
    expect_nothing_changed_for_the_reading();

    // The next press, for the complete voice, replaces both texts.
    list_select(WINDOW, ITEM_CHECK_VOICE, 1);
    audio_check_dialog_command(WINDOW, ITEM_CHECK_START, CLICKED);
    EXPECT_EQ(u8(result().text), u8(RESULT_HEAD + DONE_CLEAN));
    EXPECT_EQ(count(info().text, ENTRY), 201u);
    EXPECT_EQ(count(info().text, broken), 0u);
    expect_nothing_changed_for_the_reading();
}

TEST_F(AudioCheckDialog, OnlyTheCloseCommandEndsTheWindow)
{
    audio_check_dialog_init(WINDOW, AudioCheckDialogData());
    // The list tells of a new choice (CBN_SELCHANGE): nothing runs.
    audio_check_dialog_command(WINDOW, ITEM_CHECK_VOICE, 1);
    EXPECT_EQ(result().shown, 0);
    EXPECT_FALSE(headless_dialog_ended(WINDOW));

    audio_check_dialog_command(WINDOW, ITEM_CHECK_CLOSE, CLICKED);
    int ended_with = 0;
    EXPECT_TRUE(headless_dialog_ended(WINDOW, &ended_with));
    EXPECT_EQ(ended_with, ITEM_CHECK_CLOSE);
    EXPECT_EQ(result().shown, 0);
}

}  // namespace
