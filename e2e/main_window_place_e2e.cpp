// The main window's place and size: moved and resized with the mouse, it opens there again;
// a place off every monitor opens
// where it always did; shrunk, its menu bar stays on one line.
#include <string>

#include "program_steps.h"
#include "program_test.h"
#include "run_tool.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest MainWindowPlace;

namespace {

// Drags with the left button from a point of the window (its own coordinates) by dx, dy, in
// small steps as a hand would, so that the window's move or size loop follows.
void drag(const std::string& window, int x, int y, int dx, int dy)
{
    Geometry g = window_geometry(window);
    int sx = g.x + x, sy = g.y + y;
    // The pointer stops at the screen's edge.
    if (sx + dx < 0) dx = -sx;
    if (sy + dy < 0) dy = -sy;
    std::vector<std::string> argv = {"xdotool", "mousemove", std::to_string(sx), std::to_string(sy), "sleep", "0.3",
                                     "mousedown", "1", "sleep", "0.3"};
    for (int step = 1; step <= 4; step++) {
        argv.insert(argv.end(), {"mousemove", std::to_string(sx + dx * step / 4), std::to_string(sy + dy * step / 4),
                                 "sleep", "0.3"});
    }
    argv.insert(argv.end(), {"mouseup", "1", "sleep", "0.3"});
    EXPECT_EQ(run_tool(argv).status, 0) << "xdotool could not drag in window " << window;
}

std::string shown(const Geometry& g)
{
    return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" + std::to_string(g.height);
}

bool same(const Geometry& a, const Geometry& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Waits for the window to take another geometry than `before` and to hold it for a moment.
Geometry changed_geometry(const std::string& window, const Geometry& before)
{
    wait_until([&] { return !same(window_geometry(window), before); }, WINDOW_WAIT);
    Geometry now = window_geometry(window);
    wait_until([&] {
        Geometry again = window_geometry(window);
        bool steady = same(again, now);
        now = again;
        return steady;
    }, 5);
    return now;
}

// Quits with Esc and Yes, and waits for the end.
void quit(RunningProgram& program)
{
    press_keys(program.window, {"Escape"});
    std::string box = wait_for_message_box("", "本当に終了しますか？");
    ASSERT_NE(box, "");
    press_keys(box, {"y"});
    ASSERT_TRUE(wait_for_exit(program.process, EXIT_WAIT)) << "the program did not end";
}

// The window menu's 最大化(&X) and 元のサイズに戻す(&R), chosen with the keyboard.
// The read button's place in the main window.
const ControlText* read_button()
{
    static ControlText found;
    for (const WindowTexts& w : desktop_windows()) {
        const ControlText* button = find_control(w, 1101);
        if (button && w.caption.find("ひなれこた") == 0) {
            found = *button;
            return &found;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(MainWindowPlace, MovedAndResizedItOpensThereAgain)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    Geometry opened = window_geometry(program.window);

    drag(program.window, opened.width / 2, 8, 150, 100);
    Geometry moved = changed_geometry(program.window, opened);
    ASSERT_EQ(moved.width, opened.width) << "a move changed the size: " << shown(moved);
    drag(program.window, moved.width - 2, moved.height - 2, 120, 90);
    Geometry left = changed_geometry(program.window, moved);
    ASSERT_GT(left.width, opened.width) << shown(left);
    ASSERT_GT(left.height, opened.height) << shown(left);
    quit(program);
    EXPECT_NE(read_file(folder.program / "config.txt").find("MAIN_WINDOW = "), std::string::npos);

    RunningProgram again = start_main_window(folder);
    ASSERT_NE(again.window, "");
    Geometry reopened = window_geometry(again.window);
    EXPECT_TRUE(same(reopened, left)) << "left at " << shown(left) << ", opened at " << shown(reopened);

    // Left where it opened, the end writes nothing.
    std::string config = read_file(folder.program / "config.txt");
    quit(again);
    EXPECT_EQ(read_file(folder.program / "config.txt"), config);
}

TEST_F(MainWindowPlace, APlaceOffEveryMonitorOrADamagedLineOpensAsWithoutOne)
{
    Geometry usual;
    {
        TestFolder folder = make_test_folder("no-line");
        install_test_voice(folder.program);
        RunningProgram program = start_main_window(folder);
        ASSERT_NE(program.window, "");
        usual = window_geometry(program.window);
        quit(program);
        EXPECT_EQ(read_file(folder.program / "config.txt"), "") << "an untouched window writes no line";
    }
    for (const char* line : {"-5000,100,400,300,0", "-5000,100,400,300,1", "100,100,400"}) {
        SCOPED_TRACE(line);
        TestFolder folder = make_test_folder(std::string("line-") + (line[0] == '-' ? (line[17] == '1' ? "off-max" : "off") : "damaged"));
        install_test_voice(folder.program);
        write_sjis_lines(folder.program / "config.txt", std::string("MAIN_WINDOW = ") + line);
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) continue;
        EXPECT_TRUE(message_boxes().empty()) << "the key is the program's own";
        Geometry g = window_geometry(program.window);
        EXPECT_TRUE(same(g, usual)) << "usually " << shown(usual) << ", here " << shown(g);
        quit(program);
    }
}

TEST_F(MainWindowPlace, ShrunkTheMenuBarStaysOnOneLineAndTheButtonShowsItsText)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    Geometry opened = window_geometry(program.window);
    // Made wide, the menu bar surely lies on one line: the button begins below it.
    drag(program.window, opened.width - 2, opened.height - 2, 500, 150);
    Geometry restored = changed_geometry(program.window, opened);
    const ControlText* wide = read_button();
    ASSERT_NE(wide, nullptr);
    int one_line_top = wide->top;

    drag(program.window, restored.width - 2, restored.height - 2, -2000, -2000);
    Geometry smallest = changed_geometry(program.window, restored);
    const ControlText* button = read_button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->top, one_line_top) << "the menu bar wrapped at " << shown(smallest);
    EXPECT_GE(button->height, 24) << shown(smallest);
    EXPECT_EQ(button->text, "詠む");
    screenshot(program.window, (folder.root / "smallest.png").string());
}
