// The main window's place kept in config.txt: the line read and written, where the window opens,
// when the end writes the line, and the smallest size at each display scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/display_scale.h"
#include "app/main_window_place.h"
#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "settings/config_file.h"
#include "support/program_state.h"
#include "support/test_support.h"

namespace {

// Where the headless main window lies as its template puts it.
const WindowPlacement TEMPLATE_PLACE = {{33, 28, 333, 228}, false};

WindowPlacement place(int left, int top, int width, int height, bool maximised)
{
    return {{left, top, left + width, top + height}, maximised};
}

std::string shown(const WindowPlacement& p) { return format_window_place(p); }

class MainWindowPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state("main_window_place");
        headless_set_window_placement(main_window(), TEMPLATE_PLACE);
    }
};

TEST_F(MainWindowPlace, LineIsReadOnlyWhenWhole)
{
    struct Case {
        const char* text;
        bool good;
        WindowPlacement want;
    } cases[] = {
        // --- good lines
        {"100,80,420,300,0", true, place(100, 80, 420, 300, false)},
        {"100,80,420,300,1", true, place(100, 80, 420, 300, true)},
        // A monitor left of or above the primary one has negative coordinates.
        {"-1600,-20,400,300,0", true, place(-1600, -20, 400, 300, false)},
        {"0,0,1,1,0", true, place(0, 0, 1, 1, false)},
        {"100000,-100000,100000,100000,0", true, place(100000, -100000, 100000, 100000, false)},
        // --- damaged lines
        {"", false, {}},
        {"100,80,420,300", false, {}},        // a field missing
        {"100,80,420,300,0,7", false, {}},    // one too many
        {"100,80,420,300,0,", false, {}},     // a trailing comma
        {",100,80,420,300,0", false, {}},     // an empty field
        {"100,80,,300,0", false, {}},
        {"100,80,420,300,2", false, {}},      // maximised is 0 or 1
        {"100,80,0,300,0", false, {}},        // no width
        {"100,80,420,-300,0", false, {}},     // a negative height
        {"100,80,100001,300,0", false, {}},   // beyond any desktop
        {"100,-100001,420,300,0", false, {}},
        {"100,80,4200000000,300,0", false, {}},  // would overflow an int
        {"100,80,42a,300,0", false, {}},      // a character that is no digit
        {"1e2,80,420,300,0", false, {}},
        {"--5,80,420,300,0", false, {}},
        {"100;80;420;300;0", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        WindowPlacement got = place(-7, -7, 7, 7, true);
        ASSERT_EQ(parse_window_place(c.text, &got), c.good);
        if (!c.good) continue;
        EXPECT_EQ(shown(got), shown(c.want));
        // Written again, the line reads back as it was.
        EXPECT_EQ(format_window_place(got), c.text);
    }
}

TEST_F(MainWindowPlace, OpensWhereTheLineSaysWhenItLiesOnAMonitor)
{
    const WindowRect primary = {0, 0, 1920, 1080};
    const WindowRect left_of_it = {-1280, 0, 0, 1024};
    struct Case {
        const char* name;
        const char* line;
        std::vector<WindowRect> monitors;
        WindowPlacement want;  // where the window is before it is shown
        bool maximised;
    } cases[] = {
        {"no line", "", {primary}, TEMPLATE_PLACE, false},
        {"good line", "100,80,420,300,0", {primary}, place(100, 80, 420, 300, false), false},
        {"maximised", "100,80,420,300,1", {primary}, place(100, 80, 420, 300, false), true},
        {"damaged line", "100,80,420", {primary}, TEMPLATE_PLACE, false},
        {"on the second monitor", "-900,100,400,300,0", {primary, left_of_it}, place(-900, 100, 400, 300, false), false},
        // The second monitor was unplugged: back where the template puts it, on the primary one.
        {"off every monitor", "-900,100,400,300,0", {primary}, TEMPLATE_PLACE, false},
        {"off every monitor, maximised", "-900,100,400,300,1", {primary}, TEMPLATE_PLACE, false},
        // A window partly on the monitor can be dragged back by its visible part.
        {"partly on the monitor", "1900,1000,400,300,0", {primary}, place(1900, 1000, 400, 300, false), false},
        {"just touching the edge", "1920,100,400,300,0", {primary}, TEMPLATE_PLACE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        headless_set_monitors(c.monitors);
        bool maximised = open_main_window_place(c.line);
        EXPECT_EQ(maximised, c.maximised);
        EXPECT_EQ(shown(window_placement(main_window())), shown(c.want));
    }
}

// What the end finds in config.txt, starting from `config` with the window opened at `opened`
// and left at `left`.
struct Exit {
    bool written;
    std::string config;
};
Exit quit_with(const std::string& config, const WindowPlacement& opened, const WindowPlacement& left)
{
    if (!config.empty()) write_text(g_app_paths.config_path, config);
    headless_set_window_placement(main_window(), opened);
    remember_opening_place();
    headless_set_window_placement(main_window(), left);
    Exit exit;
    exit.written = keep_main_window_place();
    exit.config = file_exists(g_app_paths.config_path) ? read_text(g_app_paths.config_path) : "(none)";
    return exit;
}

TEST_F(MainWindowPlace, TheEndWritesTheLineOnlyWhenThePlaceChanged)
{
    const std::string settings = "THRESHOLD = 0.02\r\n";
    const WindowPlacement opened = place(100, 80, 420, 300, false);
    struct Case {
        const char* name;
        WindowPlacement left;
        bool written;
        std::string config;
    } cases[] = {
        {"unchanged", opened, false, settings},
        {"moved", place(140, 80, 420, 300, false), true, settings + "MAIN_WINDOW = 140,80,420,300,0\r\n"},
        {"resized", place(100, 80, 500, 300, false), true, settings + "MAIN_WINDOW = 100,80,500,300,0\r\n"},
        // Maximised, the line keeps the rectangle the window comes back to.
        {"maximised", place(100, 80, 420, 300, true), true, settings + "MAIN_WINDOW = 100,80,420,300,1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Exit exit = quit_with(settings, opened, c.left);
        EXPECT_EQ(exit.written, c.written);
        EXPECT_EQ(exit.config, c.config);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

TEST_F(MainWindowPlace, ANewPlaceReplacesTheOldLineAndReadsBack)
{
    write_text(g_app_paths.config_path, "MAIN_WINDOW = 10,10,300,200,0\r\nKARAFUDA = 10\r\n");
    load_config();
    EXPECT_TRUE(headless_shown_boxes().empty()) << "the key must be known";
    EXPECT_EQ(g_settings.main_window, "10,10,300,200,0");
    open_main_window_place(g_settings.main_window);
    remember_opening_place();
    headless_set_window_placement(main_window(), place(50, 60, 640, 480, true));
    ASSERT_TRUE(keep_main_window_place());
    EXPECT_EQ(read_text(g_app_paths.config_path), "MAIN_WINDOW = 50,60,640,480,1\r\nKARAFUDA = 10\r\n");

    // The next start, in a fresh state with that file, opens it there, maximised.
    std::string written = read_text(g_app_paths.config_path);
    SetUp();
    write_text(g_app_paths.config_path, written);
    load_config();
    EXPECT_TRUE(open_main_window_place(g_settings.main_window));
    EXPECT_EQ(shown(window_placement(main_window())), "50,60,640,480,0");
}

TEST_F(MainWindowPlace, AFolderThatCannotBeWrittenKeepsTheOldLineSilently)
{
    const std::string old_file = "MAIN_WINDOW = 10,10,300,200,0\r\n";
    write_text(g_app_paths.config_path, old_file);
    // A folder where the new file would go: it cannot be created, on any system.
    ASSERT_TRUE(make_folder(user_file_temporary_path(g_app_paths.config_path).c_str()));
    Exit exit = quit_with("", place(10, 10, 300, 200, false), place(90, 10, 300, 200, false));
    EXPECT_FALSE(exit.written);
    EXPECT_EQ(exit.config, old_file);
    EXPECT_TRUE(headless_shown_boxes().empty()) << "no message at the end";
}

TEST_F(MainWindowPlace, QuitKeepsThePlaceBeforeTheWindowGoes)
{
    headless_set_window_placement(main_window(), place(100, 80, 420, 300, false));
    remember_opening_place();
    headless_set_window_placement(main_window(), place(200, 80, 420, 300, false));
    headless_queue_answer(ANSWER_NO);
    on_command(COMMAND_QUIT, 0);
    EXPECT_FALSE(file_exists(g_app_paths.config_path)) << "No keeps the program running: nothing is written";
    headless_queue_answer(ANSWER_YES);
    ASSERT_TRUE(on_command(COMMAND_QUIT, 0));
    EXPECT_EQ(read_text(g_app_paths.config_path), "MAIN_WINDOW = 200,80,420,300,0\r\n");
}

TEST_F(MainWindowPlace, SmallestSizeFollowsTheDpi)
{
    for (int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        int height = minimum_client_height(dpi);
        int font = button_font_height_at_dpi(height, dpi);
        // 詠む readable: at least 16 pixels at 100 %, scaled, with room above and below.
        EXPECT_GE(font, 16 * dpi / 96);
        EXPECT_LE(font + 8 * dpi / 96, height);
        // Nothing smaller would do: the smallest such height is taken.
        int lower = height - 1;
        EXPECT_TRUE(button_font_height_at_dpi(lower, dpi) < 16 * dpi / 96 || button_font_height_at_dpi(lower, dpi) + 8 * dpi / 96 > lower);
        // The menu bar's width decides, unless 詠む is wider.
        EXPECT_EQ(minimum_client_width(300 * dpi / 96, 40 * dpi / 96, dpi), 300 * dpi / 96);
        EXPECT_EQ(minimum_client_width(10, 40 * dpi / 96, dpi), (40 + 16) * dpi / 96);
    }
    EXPECT_LT(minimum_client_height(96), minimum_client_height(192));
}

}  // namespace
