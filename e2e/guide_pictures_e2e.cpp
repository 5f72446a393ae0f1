// The pictures of the user guide, taken from the real program under Wine so that the guide always
// shows the program as it is: the main window, each menu opened, every window of the menu
// commands and the fatal-error message. Runs only when HINAREKOTA_GUIDE_PICTURES names the folder
// to save them in (scripts/package.sh sets it), as NAME.png; otherwise every test is skipped.
// The program runs from C:\ひなれこた in the Wine prefix, so that paths in the windows read as a
// player's would, with the config.txt the release ships (docs/config.txt in the program's form,
// made by the build beside the test voice), so that the card sets in the pictures are those a
// player finds, and with the demo voice when HINAREKOTA_DEMO_VOICE names the folder holding its
// @demo (the test voice named "demo" otherwise).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "adjustment_window_steps.h"
#include "diagnostics_steps.h"
#include "export_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "run_tool.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

namespace {

// The default card set of the sample config.txt.
const char DEFAULT_SET[] = "百枚";

// Generous: 201 recordings decoded under Wine on a shared machine.
constexpr double VOICE_RUN_WAIT = 300;

fs::path pictures_dir()
{
    const char* dir = getenv("HINAREKOTA_GUIDE_PICTURES");
    return dir && *dir ? fs::absolute(dir) : fs::path();
}

class GuidePictures : public ProgramTest {
protected:
    void SetUp() override
    {
        if (pictures_dir().empty()) GTEST_SKIP() << "HINAREKOTA_GUIDE_PICTURES names no folder for the guide's pictures";
        fs::create_directories(pictures_dir());
    }
    void TearDown() override
    {
        if (!IsSkipped()) ProgramTest::TearDown();
    }
};

// The sample config.txt as the release ships it: docs/config.txt made Shift-JIS with CR LF by
// the build's fixtures, beside the test voice.
fs::path sample_config() { return test_voice_dir().parent_path() / "sample-config.txt"; }

fs::path picture_path(const std::string& name) { return pictures_dir() / (name + ".png"); }

// Lets the window finish drawing what it has just been told to show.
void let_it_draw(int milliseconds = 500) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Saves the picture of one window, cropped to it, once it has had `draw_ms` to draw itself.
void save_window(const std::string& window, const std::string& name, int draw_ms = 500)
{
    ASSERT_NE(window, "") << "no window for the picture " << name;
    let_it_draw(draw_ms);
    fs::remove(picture_path(name));
    ToolResult r = run_tool({"import", "-window", window, "-strip", picture_path(name).string()});
    EXPECT_EQ(r.status, 0) << "import could not take the picture " << name;
    EXPECT_TRUE(fs::exists(picture_path(name))) << name;
}

// Saves the picture of the screen around the windows: the smallest rectangle that holds them all,
// white where none of them lies (the bare X screen is black).
void save_region(const std::vector<std::string>& windows, const std::string& name)
{
    let_it_draw();
    std::vector<Geometry> shown;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    for (const std::string& window : windows) {
        Geometry g = window_geometry(window);
        shown.push_back(g);
        left = std::min(left, g.x);
        top = std::min(top, g.y);
        right = std::max(right, g.x + g.width);
        bottom = std::max(bottom, g.y + g.height);
    }
    ASSERT_GT(right, left) << "no window for the picture " << name;
    std::string size = std::to_string(right - left) + "x" + std::to_string(bottom - top);
    fs::path screen = test_work_dir() / (name + "-screen.png");
    ToolResult r = run_tool({"import", "-window", "root", "-crop",
                             size + "+" + std::to_string(left) + "+" + std::to_string(top), "+repage", screen.string()});
    ASSERT_EQ(r.status, 0) << "import could not take the picture " << name;
    // A mask black where the windows are and white elsewhere; the lighter of the two keeps the
    // windows and whitens the rest.
    std::vector<std::string> argv = {"convert", screen.string(), "(", "-size", size, "xc:white", "-fill", "black"};
    for (const Geometry& g : shown)
        argv.insert(argv.end(), {"-draw", "rectangle " + std::to_string(g.x - left) + "," + std::to_string(g.y - top) +
                                              " " + std::to_string(g.x - left + g.width - 1) + "," +
                                              std::to_string(g.y - top + g.height - 1)});
    argv.insert(argv.end(), {")", "-compose", "Lighten", "-composite", "-strip", picture_path(name).string()});
    fs::remove(picture_path(name));
    r = run_tool(argv);
    EXPECT_EQ(r.status, 0) << "convert could not make the picture " << name;
    EXPECT_TRUE(fs::exists(picture_path(name))) << name;
}

// The visible windows without a title: Wine's popup menus among them.
std::set<std::string> untitled_windows()
{
    std::set<std::string> untitled;
    for (const std::string& id : visible_windows("^$")) untitled.insert(id);
    return untitled;
}

// Opens a menu of the main window with the keys, `levels` popups deep, and saves the picture of
// the window with its open popups; then closes them again with one Escape each.
void picture_of_menu(const std::string& main_window, const std::vector<std::string>& keys, size_t levels,
                     const std::string& name)
{
    std::set<std::string> before = untitled_windows();
    press_keys(main_window, keys);
    std::vector<std::string> popups;
    bool shown = wait_until(
        [&] {
            popups.clear();
            for (const std::string& id : untitled_windows())
                if (!before.count(id)) popups.push_back(id);
            return popups.size() == levels;
        },
        WINDOW_WAIT);
    ASSERT_TRUE(shown) << "the keys " << testing::PrintToString(keys) << " opened " << popups.size() << " popups, not "
                       << levels;
    std::vector<std::string> shot = popups;
    shot.push_back(main_window);
    save_region(shot, name);
    for (size_t i = 0; i < levels; i++) press_keys(main_window, {"Escape"});
    EXPECT_TRUE(wait_until([&] { return untitled_windows() == before; }, WINDOW_WAIT)) << "the menu did not close";
    // Escape closed the menus only: no quit question.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(message_boxes(), std::vector<std::string>{});
}

// Closes a window with Escape (its cancel button) and waits until it has gone.
void close_with_escape(const std::string& window, const std::string& caption)
{
    press_keys(window, {"Escape"});
    EXPECT_TRUE(tool_window_closes(caption, WINDOW_WAIT)) << "\"" << caption << "\" did not close";
}

// The program's folder as a player has it: C:\ひなれこた in the Wine prefix, with hinarekota.exe,
// the voice "demo", the sample config.txt and a fixed reading order; the test's other folders (the
// captured sound, Wine's log) in its own work folder.
TestFolder player_folder()
{
    TestFolder folder;
    folder.root = test_work_dir();
    folder.audio = folder.root / "audio";
    const char* prefix = getenv("WINEPREFIX");
    EXPECT_TRUE(prefix && *prefix) << "WINEPREFIX is not set (run the end-to-end tests through scripts/e2e-test.sh)";
    folder.program = fs::path(prefix ? prefix : "") / "drive_c" / "ひなれこた";
    fs::remove_all(folder.root);
    fs::remove_all(folder.program);
    fs::create_directories(folder.audio);
    fs::create_directories(folder.program);
    fs::copy_file(program_exe(), folder.program / "hinarekota.exe");
    const char* demo = getenv("HINAREKOTA_DEMO_VOICE");
    if (demo && *demo) {
        fs::copy(fs::path(demo) / "@demo", folder.program / "@demo", fs::copy_options::recursive);
        EXPECT_TRUE(fs::exists(folder.program / "@demo" / "demo_000_2.ogg")) << "no demo voice in " << demo;
    } else {
        install_test_voice(folder.program, "demo");
    }
    EXPECT_TRUE(fs::exists(sample_config())) << "no sample config.txt at " << sample_config() << " (build the fixtures)";
    fs::copy_file(sample_config(), folder.program / "config.txt");
    // A game at its start, in an order of its own (the same for every picture taken).
    write_file(folder.program / "yomilist.txt", order_file({17, 5, 42, 22, 99}));
    write_file(folder.program / "yominum.txt", "000");
    return folder;
}

}  // namespace

TEST_F(GuidePictures, MainWindowAndItsMenus)
{
    TestFolder folder = player_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 100, DEFAULT_SET));
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, WINDOW_WAIT));
    save_window(program.window, "main");

    picture_of_menu(program.window, {"alt+f"}, 1, "menu-main");
    picture_of_menu(program.window, {"alt+s"}, 1, "menu-settings");
    picture_of_menu(program.window, {"alt+s", "s"}, 2, "menu-sets");
    picture_of_menu(program.window, {"alt+s", "e"}, 2, "menu-karafuda");
    picture_of_menu(program.window, {"alt+y"}, 1, "menu-voice");
    picture_of_menu(program.window, {"alt+h"}, 1, "menu-help");

    // The memorisation time just started: its countdown in the title, taken within its first
    // second.
    press_keys(program.window, {"alt+f", "t"});
    const std::string countdown = "暗記 15:00 " + main_title(0, 100, DEFAULT_SET);
    std::string title;
    ASSERT_TRUE(wait_until([&] { return (title = window_title(program.window)) == countdown; }, WINDOW_WAIT))
        << "the title is \"" << title << "\"";
    save_window(program.window, "memorisation", 100);
}

TEST_F(GuidePictures, WindowsOfTheMenuAndSettings)
{
    TestFolder folder = player_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    std::string window = open_tool_window(program.window, {"alt+f", "g"}, "どの札まで移動しますか？");
    save_window(window, "move");
    close_with_escape(window, "どの札まで移動しますか？");

    window = open_tool_window(program.window, {"ctrl+k"}, "読む札を決まり字まで入力");
    save_window(window, "kimariji");
    close_with_escape(window, "読む札を決まり字まで入力");

    window = open_export_window(program.window);
    save_window(window, "export");
    close_with_escape(window, EXPORT_WINDOW_TITLE);

    window = open_tool_window(program.window, {"alt+s", "s", "s"}, "札セット");
    save_window(window, "set-editor");
    close_with_escape(window, "札セット");

    window = open_tool_window(program.window, {"alt+s", "e", "n"}, "空札の枚数");
    save_window(window, "karafuda");
    close_with_escape(window, "空札の枚数");

    window = open_tool_window(program.window, {"alt+s", "t"}, "読み上げの設定");
    save_window(window, "reading-settings");
    close_with_escape(window, "読み上げの設定");

    window = open_from_menu(program.window, {"alt+s", "v"}, VERSION_CAPTION);
    save_window(window, "version");
    close_with_escape(window, VERSION_CAPTION);
}

// The cards read after three steps of the demo voice, in the window beside the main window, and
// the cards left below it: 74 うか, 65 (decided at う once 74 was read) and 23 つき read, so that
// 13 is now decided at つ near the top of the cards left.
TEST_F(GuidePictures, CardsReadAndLeft)
{
    TestFolder folder = player_folder();
    write_file(folder.program / "yomilist.txt", order_file({74, 65, 23, 22, 99}));
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    for (int step = 1; step <= 3; step++) {
        click_read_button(program.window);
        expect_title_becomes(program.window, main_title(step, 100, DEFAULT_SET));
        ASSERT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    }
    std::string window = open_tool_window(program.window, {"alt+f", "h"}, "読んだ札");
    save_window(window, "history");
    close_with_escape(window, "読んだ札");
    window = open_tool_window(program.window, {"alt+f", "n"}, "残り札");
    save_window(window, "remaining");
    close_with_escape(window, "残り札");
}

TEST_F(GuidePictures, WindowsOfTheVoiceMenu)
{
    TestFolder folder = player_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    struct Adjustment {
        const char* key;
        const char* caption;
        const char* name;
    } adjustments[] = {{"a", "音量調整", "volume"}, {"p", "音程調整", "pitch"}, {"s", "速さ調整", "speed"}};
    for (const Adjustment& a : adjustments) {
        std::string window = open_tool_window(program.window, {"alt+y", a.key}, a.caption);
        save_window(window, a.name);
        click_control(window, tool_window_texts(a.caption), ADJUST_CLOSE);
        EXPECT_TRUE(tool_window_closes(a.caption, WINDOW_WAIT)) << "\"" << a.caption << "\" did not close";
    }

    // The audio check after it has checked the voice.
    std::string window = open_from_menu(program.window, {"alt+y", "c"}, AUDIO_CHECK_CAPTION);
    ASSERT_NE(window, "");
    WindowTexts checked = run_check(window, VOICE_RUN_WAIT);
    EXPECT_NE(control_text(checked, CHECK_RESULT_TEXT).find("エラーはありませんでした。"), std::string::npos);
    save_window(window, "audio-check");
    close_with_escape(window, AUDIO_CHECK_CAPTION);

    // 音量をそろえる at the end of its run, with its report; its question answered No.
    const char caption[] = "音量をそろえる";
    window = open_from_menu(program.window, {"alt+y", "l"}, caption);
    ASSERT_NE(window, "");
    ASSERT_TRUE(wait_until([] { return !message_boxes().empty(); }, VOICE_RUN_WAIT)) << "the run did not end";
    ShownQuestion question = wait_for_question("確認");
    ASSERT_NE(question.window, "");
    press_keys(question.window, {"n"});
    ASSERT_TRUE(wait_until([] { return message_boxes().empty(); }, WINDOW_WAIT)) << testing::PrintToString(message_boxes());
    save_window(window, "levelling");
    close_with_escape(window, caption);

    // The studio on the voice in use, card 1's upper verse chosen.
    const char studio[] = "録音";
    window = open_from_menu(program.window, {"alt+y", "r"}, studio);
    ASSERT_NE(window, "");
    ASSERT_TRUE(choose_list_item(1705, 2));
    ASSERT_TRUE(wait_until([&] { return control_text(tool_window_texts(studio), 1706).find("秋の田の") == 0; }, WINDOW_WAIT));
    save_window(window, "studio");
}

TEST_F(GuidePictures, FatalErrorMessage)
{
    // Started with no voice folder beside it.
    TestFolder folder = player_folder();
    fs::remove_all(folder.program / "@demo");
    Program program = start_program(folder);
    std::string box = wait_for_message_box("エラー", "エラー:読みデータが入ったフォルダが見つかりません");
    ASSERT_NE(box, "");
    save_window(box, "fatal");
    press_keys(box, {"Return"});
    EXPECT_TRUE(wait_for_exit(program, EXIT_WAIT));
}
