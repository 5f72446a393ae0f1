// The audio check window as a player uses it: opened from 読手 > チェック, a check of the voice
// the reading uses and of a damaged copy chosen in the list, the texts the window shows, and the
// reading afterwards still on its own voice.
#include "diagnostics_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "x11_desktop.h"

typedef ProgramTest AudioCheckWindow;

// Generous: the check of 201 files under Wine on a shared machine.
constexpr double CHECK_WAIT = 180;
const char ENTRY[] = " ] \r\n  16 bit, 22050 Hz,  MONO -> HEAD = ";

TEST_F(AudioCheckWindow, ChecksTheActiveVoiceAndADamagedOneChosenInTheList)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program, "test");
    // A copy without the upper verse of card 42 and with noise for the upper verse of card 77.
    install_test_voice(folder.program, "broken", "tv_042_1.ogg");
    write_file(folder.program / "@broken" / "tv_077_1.ogg", "OggS\x01 this is no recording, only noise");
    write_sjis_lines(folder.program / "config.txt", "DEFAULT_YOMITE = test");
    // The first card read is 77, whose upper verse is noise only in the damaged voice.
    write_file(folder.program / "yomilist.txt", order_file({77}));
    write_file(folder.program / "yominum.txt", "000");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    std::string dialog = open_from_menu(program.window, {"alt+y", "c"}, AUDIO_CHECK_CAPTION);
    ASSERT_NE(dialog, "");
    WindowTexts opened = window_with_caption(AUDIO_CHECK_CAPTION);
    EXPECT_EQ(control_text(opened, CHECK_VOICE_LIST), "test");  // the voice the reading uses
    EXPECT_EQ(control_text(opened, CHECK_INFO_TEXT), "");
    EXPECT_EQ(control_text(opened, CHECK_RESULT_TEXT), "");

    // The complete voice, as the window opened.
    WindowTexts checked = run_check(dialog, CHECK_WAIT);
    EXPECT_EQ(control_text(checked, CHECK_RESULT_TEXT), "-- 結果 --\r\n完了しました。\r\nエラーはありませんでした。\r\n");
    std::string info = control_text(checked, CHECK_INFO_TEXT);
    EXPECT_EQ(occurrences(info, ENTRY), 201u);
    std::string first = "-- 音声ファイル情報 --\r\n[ " + windows_path(folder.program / "@test" / "tv_000_2.ogg") + ENTRY;
    EXPECT_EQ(info.compare(0, first.size(), first), 0) << info.substr(0, 200);

    // The damaged voice, chosen in the list.
    ASSERT_TRUE(choose_voice_to_check(dialog, "b", "broken"));
    checked = run_check(dialog, CHECK_WAIT);
    EXPECT_EQ(control_text(checked, CHECK_RESULT_TEXT),
              "-- 結果 --\r\n"
              "エラー!! [ " + windows_path(folder.program / "@broken" / "tv_042_1.ogg") + " ] が見つかりません\r\n" +
              "エラー!! [ " + windows_path(folder.program / "@broken" / "tv_077_1.ogg") +
              " ] は不正な音声ファイルです。\r\n" + "完了しました。\r\nエラー発見!! 修正して下さい。\r\n");
    info = control_text(checked, CHECK_INFO_TEXT);
    EXPECT_EQ(occurrences(info, ENTRY), 199u);
    EXPECT_EQ(occurrences(info, windows_path(folder.program / "@broken") + "\\tv_"), 199u);
    EXPECT_EQ(occurrences(info, "@test"), 0u);
    screenshot(dialog, (folder.root / "audio-check-window.png").string());

    // Closed with Esc, the window is gone and the reading reads from its own voice: the prelude's
    // lower verse and card 77's upper verse, which only the damaged voice lacks.
    press_keys(dialog, {"Escape"});
    EXPECT_TRUE(wait_until([&] { return visible_windows(exact_name(AUDIO_CHECK_CAPTION)).empty(); }, WINDOW_WAIT));
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    std::vector<Sound> sounds = wait_for_sounds(folder, CaptureMark(), 2);
    ASSERT_EQ(sounds.size(), 2u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(0));
    EXPECT_EQ(sounds[1].verse, upper_verse(77));
    EXPECT_EQ(message_boxes(), std::vector<std::string>());
}
