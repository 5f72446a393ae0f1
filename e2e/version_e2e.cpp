// The version window as a player opens it from 設定 > バージョン情報: the name and version lines
// and the report of the sound output as Wine describes it (its structure, not Wine's names).
#include <regex>

#include "diagnostics_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "x11_desktop.h"

typedef ProgramTest VersionWindow;

TEST_F(VersionWindow, ShowsTheVersionAndTheSoundOutputsCapabilities)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    std::string dialog = open_from_menu(program.window, {"alt+s", "v"}, VERSION_CAPTION);
    ASSERT_NE(dialog, "");
    WindowTexts window = window_with_caption(VERSION_CAPTION);
    EXPECT_EQ(control_text(window, 0xFFFF), "[名称]: 詠みソフト ひなれこた");
    EXPECT_EQ(control_text(window, VERSION_LINE), "[バージョン]: 1.06 [作者]: 北條 灯");

    // Header, a device count, then the error line alone or the wave mapper's description: name,
    // identifiers, channels, capabilities in the program's order, formats in the table's order.
    std::string report = control_text(window, VERSION_REPORT);
    const std::regex whole(
        "-- 音声デバイス情報 --\r\n"
        "デバイス数: [0-9]+\r\n"
        "(デバイス情報取得エラー\r\n|"
        "デバイス名: [^\r\n]*\r\n"
        "MID: [0-9A-F]{4}, PID: [0-9A-F]{4}\r\n"
        "チャンネル数: (MONO|STEREO|[0-9]+ ch)\r\n"
        "サポート: (VOLUME, )?(LRVOLUME, )?(PITCH, )?(PLAYBACKRATE, )?(SYNC, )?(SAMPLEACCURATE, )?\r\n"
        "対応形式:\r\n"
        "(  11.025 kHz, mono, 8-bit\r\n)?(  11.025 kHz, mono, 16-bit\r\n)?"
        "(  11.025 kHz, stereo, 8-bit\r\n)?(  11.025 kHz, stereo, 16-bit\r\n)?"
        "(  22.05 kHz, mono, 8-bit\r\n)?(  22.05 kHz, mono, 16-bit\r\n)?"
        "(  22.05 kHz, stereo, 8-bit\r\n)?(  22.05 kHz, stereo, 16-bit\r\n)?"
        "(  44.1 kHz, mono, 8-bit\r\n)?(  44.1 kHz, mono, 16-bit\r\n)?"
        "(  44.1 kHz, stereo, 8-bit\r\n)?(  44.1 kHz, stereo, 16-bit\r\n)?)");
    EXPECT_TRUE(std::regex_match(report, whole)) << report;
    // The tests give Wine a sound device (the captured one), through which the program plays.
    EXPECT_EQ(report.find("デバイス数: 0\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("デバイス情報取得エラー"), std::string::npos) << report;
    screenshot(dialog, (folder.root / "version-window.png").string());

    // The close button (Enter, the default) ends the window; the program reads on.
    press_keys(dialog, {"Return"});
    EXPECT_TRUE(wait_until([&] { return visible_windows(exact_name(VERSION_CAPTION)).empty(); }, WINDOW_WAIT));
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
}
