// Every window of the program at the display scales players use (100, 125, 150 and 200 %, the
// desktop's LogPixels set before the program starts): the main window with each of its menus,
// every window of the menu commands, the questions and refusals of some of them and the message
// of a start refused. In each, every control's text must fit in its control, measured with the
// font the control is drawn in, no control may lie outside its window and the menu bar stays on
// one line. The pictures of the windows at 150 % are kept in build/e2e/scale-150 for a look.
//
// What does not fit in today's windows is listed in KNOWN below, each with its scale: the test
// fails on a finding not in the list and names every listed one that no longer occurs, so that
// the list only ever shrinks as the windows are made to fit.
#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "adjustment_window_steps.h"
#include "diagnostics_steps.h"
#include "export_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "run_tool.h"
#include "tool_window_steps.h"
#include "window_fit.h"
#include "window_texts.h"
#include "x11_desktop.h"

namespace {

struct Scale {
    int percent;
    int dpi;
};

// What did not fit on the day this test was written: "PERCENT|where|kind" (see FitFinding).
// Both are static texts of a template wider than their window: the text itself shows whole.
const std::set<std::string> KNOWN = {};

std::string key(int percent, const FitFinding& f) { return std::to_string(percent) + "|" + f.where + "|" + f.kind; }

// The desktop's DPI, read by every Wine process at its start.
void set_log_pixels(int dpi)
{
    ToolResult r = run_tool({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                             "REG_DWORD", "/d", std::to_string(dpi), "/f"},
                            wine_environment());
    ASSERT_EQ(r.status, 0) << "could not set LogPixels to " << dpi;
}

class DisplayScale : public ProgramTest, public testing::WithParamInterface<Scale> {
protected:
    void SetUp() override { set_log_pixels(GetParam().dpi); }
    void TearDown() override
    {
        // The other tests on this desktop run at 100 %.
        set_log_pixels(96);
        ProgramTest::TearDown();
    }

    // Measures every window shown now (`what` names the moment) and keeps what does not fit.
    void measure(const std::string& what)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<FitWindow> windows = fit_windows();
        EXPECT_FALSE(windows.empty()) << what << ": no window was measured";
        for (const FitWindow& w : windows) {
            EXPECT_EQ(w.dpi, GetParam().dpi) << what << ": \"" << w.caption << "\" is drawn at another DPI";
            for (const FitFinding& f : fit_findings(w)) findings[key(GetParam().percent, f)] = f.detail;
        }
    }

    // At 150 %, keeps the window's picture as build/e2e/scale-150/NAME.png.
    void picture(const std::string& window, const std::string& name)
    {
        if (GetParam().percent != 150 || window.empty()) return;
        fs::path dir = e2e_work_dir() / "scale-150";
        fs::create_directories(dir);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        screenshot(window, (dir / (name + ".png")).string());
    }

    // At 150 %, keeps the picture of the part of the screen that holds these windows (the main
    // window and its open menus).
    void picture_of_region(const std::vector<std::string>& windows, const std::string& name)
    {
        if (GetParam().percent != 150 || windows.empty()) return;
        int left = 1 << 20, top = 1 << 20, right = 0, bottom = 0;
        for (const std::string& window : windows) {
            Geometry g = window_geometry(window);
            left = std::min(left, g.x);
            top = std::min(top, g.y);
            right = std::max(right, g.x + g.width);
            bottom = std::max(bottom, g.y + g.height);
        }
        fs::path dir = e2e_work_dir() / "scale-150";
        fs::create_directories(dir);
        std::string crop = std::to_string(right - left) + "x" + std::to_string(bottom - top) + "+" +
                           std::to_string(left) + "+" + std::to_string(top);
        ToolResult r = run_tool({"import", "-window", "root", "-crop", crop, "+repage", (dir / (name + ".png")).string()});
        EXPECT_EQ(r.status, 0) << "no picture of " << name;
    }

    // Measures the window, keeps its picture, and closes it with Escape.
    void check_and_close(const std::string& window, const std::string& caption, const std::string& name)
    {
        ASSERT_NE(window, "") << "\"" << caption << "\" did not open";
        measure(caption);
        picture(window, name);
        press_keys(window, {"Escape"});
        EXPECT_TRUE(tool_window_closes(caption, WINDOW_WAIT)) << "\"" << caption << "\" did not close";
    }

    // Every finding against the known list: new ones fail the test, vanished ones are named.
    void compare_with_known()
    {
        std::vector<std::string> fresh, gone;
        for (const auto& [k, detail] : findings)
            if (!KNOWN.count(k)) fresh.push_back(k + ": " + detail);
        std::string prefix = std::to_string(GetParam().percent) + "|";
        for (const std::string& k : KNOWN)
            if (k.rfind(prefix, 0) == 0 && !findings.count(k)) gone.push_back(k);
        std::string list;
        for (const std::string& f : fresh) list += "\n  " + f;
        EXPECT_TRUE(fresh.empty()) << fresh.size() << " texts or controls do not fit at " << GetParam().percent
                                   << " %:" << list;
        list.clear();
        for (const std::string& g : gone) list += "\n  " + g;
        EXPECT_TRUE(gone.empty()) << "these no longer occur: take them out of KNOWN" << list;
    }

    std::map<std::string, std::string> findings;  // key -> detail
};

// The menus of the main window: keys and how many popups they open.
struct MenuKeys {
    std::vector<std::string> keys;
    size_t levels;
    const char* name;
};

const MenuKeys MENUS[] = {
    {{"alt+f"}, 1, "menu-main"},  {{"alt+s"}, 1, "menu-settings"}, {{"alt+s", "s"}, 2, "menu-sets"},
    {{"alt+s", "e"}, 2, "menu-karafuda"}, {{"alt+y"}, 1, "menu-voice"}, {{"alt+h"}, 1, "menu-help"},
};

// The windows opened straight from the menu and closed with Escape.
struct MenuWindow {
    std::vector<std::string> keys;
    const char* caption;
    const char* name;
};

}  // namespace

TEST_P(DisplayScale, EveryWindowFits)
{
    TestFolder folder = make_test_folder();
    // The sample config.txt a player starts with (its voice "demo"): its card sets in the menu and
    // the editor.
    install_test_voice(folder.program, "demo");
    fs::path sample = test_voice_dir().parent_path() / "sample-config.txt";
    ASSERT_TRUE(fs::exists(sample)) << "no sample config.txt at " << sample << " (build the fixtures)";
    fs::copy_file(sample, folder.program / "config.txt");
    write_file(folder.program / "yomilist.txt", order_file({17, 5, 42, 22, 99}));
    write_file(folder.program / "yominum.txt", "000");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    ASSERT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, WINDOW_WAIT));
    measure("the main window");
    picture(program.window, "main");

    // Each menu open: its popups must appear, and the menu bar stays as it was.
    for (const MenuKeys& m : MENUS) {
        std::vector<std::string> before = visible_windows("^$"), shown;
        press_keys(program.window, m.keys);
        EXPECT_TRUE(wait_until(
            [&] {
                shown.clear();
                for (const std::string& id : visible_windows("^$"))
                    if (std::find(before.begin(), before.end(), id) == before.end()) shown.push_back(id);
                return shown.size() == m.levels;
            },
            WINDOW_WAIT))
            << m.name << " did not open";
        measure(m.name);
        shown.push_back(program.window);
        picture_of_region(shown, m.name);
        for (size_t i = 0; i < m.levels; i++) press_keys(program.window, {"Escape"});
        EXPECT_TRUE(wait_until([&] { return visible_windows("^$").size() == before.size(); }, WINDOW_WAIT))
            << m.name << " did not close";
    }

    const MenuWindow windows[] = {
        {{"alt+f", "g"}, "どの札まで移動しますか？", "move"},
        {{"ctrl+k"}, "読む札を決まり字まで入力", "kimariji"},
        {{"alt+s", "s", "s"}, "札セット", "set-editor"},
        {{"alt+s", "e", "n"}, "空札の枚数", "karafuda"},
        {{"alt+s", "t"}, "読み上げの設定", "reading-settings"},
        {{"alt+s", "v"}, VERSION_CAPTION, "version"},
        {{"alt+f", "h"}, "読んだ札", "history"},
        {{"alt+f", "n"}, "残り札", "remaining"},
        {{"alt+y", "a"}, "音量調整", "volume"},
        {{"alt+y", "p"}, "音程調整", "pitch"},
        {{"alt+y", "s"}, "速さ調整", "speed"},
        {{"alt+y", "c"}, AUDIO_CHECK_CAPTION, "audio-check"},
        {{"alt+y", "r"}, "録音", "studio"},
    };
    for (const MenuWindow& w : windows)
        check_and_close(open_tool_window(program.window, w.keys, w.caption), w.caption, w.name);
    check_and_close(open_export_window(program.window), EXPORT_WINDOW_TITLE, "export");

    // 音量をそろえる runs over the voice at once and ends with its question, measured with it.
    const char levelling[] = "音量をそろえる";
    std::string window = open_tool_window(program.window, {"alt+y", "l"}, levelling);
    ASSERT_NE(window, "");
    ShownQuestion question = wait_for_question("確認");
    ASSERT_NE(question.window, "");
    measure("the levelling's question");
    picture(question.window, "levelling-question");
    press_keys(question.window, {"n"});
    ASSERT_TRUE(wait_until([] { return message_boxes().empty(); }, WINDOW_WAIT));
    check_and_close(window, levelling, "levelling");

    // A number of karafuda refused, and its window closed after the refusal.
    const char karafuda[] = "空札の枚数";
    window = open_tool_window(program.window, {"alt+s", "e", "n"}, karafuda);
    ASSERT_NE(window, "");
    type_into_tool_window(window, "999");
    press_keys(window, {"Return"});
    std::string refusal = wait_for_message_box("エラー", "空札の枚数は、0から100までの整数で入力してください。");
    ASSERT_NE(refusal, "");
    measure("the karafuda refused");
    picture(refusal, "karafuda-refused");
    press_keys(refusal, {"Return"});
    // The window's own static text makes it a message box to message_boxes(): only the
    // refusal must go.
    ASSERT_TRUE(wait_until([] { return message_boxes() == std::vector<std::string>{"空札の枚数|空札の枚数 (0から100):"}; },
                           WINDOW_WAIT))
        << testing::PrintToString(message_boxes());
    press_keys(window, {"Escape"});
    EXPECT_TRUE(tool_window_closes(karafuda, WINDOW_WAIT)) << "\"" << karafuda << "\" did not close";

    // The question of a new shuffle, answered No.
    press_keys(program.window, {"alt+f", "s"});
    std::string box = wait_for_message_box("", "札をシャッフルし、最初から読み直してよろしいですか？");
    ASSERT_NE(box, "");
    measure("the shuffle's question");
    picture(box, "shuffle-question");
    press_keys(box, {"n"});
    ASSERT_TRUE(wait_until([] { return message_boxes().empty(); }, WINDOW_WAIT));
    end_wine_session();

    // The start refused for want of a voice folder.
    set_log_pixels(GetParam().dpi);
    TestFolder bare = make_test_folder("no-voice");
    Program refused = start_program(bare);
    box = wait_for_message_box("エラー", "エラー:読みデータが入ったフォルダが見つかりません");
    ASSERT_NE(box, "");
    measure("the refused start");
    picture(box, "fatal");
    press_keys(box, {"Return"});
    EXPECT_TRUE(wait_for_exit(refused, EXIT_WAIT));

    compare_with_known();
}

INSTANTIATE_TEST_SUITE_P(Scales, DisplayScale,
                         testing::Values(Scale{100, 96}, Scale{125, 120}, Scale{150, 144}, Scale{200, 192}),
                         [](const testing::TestParamInfo<Scale>& info) { return std::to_string(info.param.percent); });
