// The 残り札 window (メニュ › 残り札) beside 読んだ札: while steps read, the cards of the game not
// yet read with their kimariji as they shorten, a karafuda never among them, and in 読んだ札 the
// kimariji each card had when it was read.
#include "adjustment_window_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest RemainingWindow;

static const char CAPTION[] = "残り札";
static const char HISTORY_CAPTION[] = "読んだ札";
enum { HISTORY_TEXT = 1651, REMAINING_TEXT = 1751 };

// The set of あさぼらけあ (31), あさぼらけう (64), あさじ (39) and む (87) with one karafuda: card 5,
// the first card of the order from outside the set, read first.
static const char TITLE[] = "あさ";

TEST_F(RemainingWindow, FollowsThreeStepsAndShowsTheKimarijiAsTheyShorten)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 31, 64, 87, 39}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "BUTTON_TO_READ = 0\nMA_SIMONOKU = 0.3\nKARAFUDA = 1\n"
                                                    "FUDASET = 0:あさ:あさぼらけあ,あさぼらけう,あさじ,む");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 5, TITLE));

    // Opened from the menu below the main window, a read-only edit; the karafuda is not listed.
    std::string window = open_tool_window(program.window, {"alt+f", "n"}, CAPTION);
    ASSERT_NE(window, "");
    Geometry main = window_geometry(program.window), placed = window_geometry(window);
    EXPECT_EQ(placed.x, main.x);
    EXPECT_GE(placed.y, main.y + main.height);
    // The texts are kept while the control found among them is read.
    WindowTexts texts = tool_window_texts(CAPTION);
    const ControlText* text = find_control(texts, REMAINING_TEXT);
    ASSERT_TRUE(text && text->read_only) << "the list is no read-only edit";
    EXPECT_EQ(text->text, "残り 4枚\r\n　87番  む\r\n　39番  あさじ\r\n　31番  あさぼらけあ\r\n　64番  あさぼらけう\r\n");

    // Three steps with the window open: the karafuda 5, then 31, then 64.
    for (int step = 1; step <= 3; step++) {
        click_read_button(program.window);
        expect_title_becomes(program.window, main_title(step, 5, TITLE));
        EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT)) << "step " << step;
    }
    EXPECT_TRUE(wait_for_control_text(CAPTION, REMAINING_TEXT, "残り 2枚\r\n　87番  む\r\n＊39番  あさ (あさじ)\r\n"));

    // 読んだ札: 64 was decided at あさぼ once 31 had been read.
    std::string history = open_tool_window(program.window, {"alt+f", "h"}, HISTORY_CAPTION);
    ASSERT_NE(history, "");
    std::string read = control_text(tool_window_texts(HISTORY_CAPTION), HISTORY_TEXT);
    EXPECT_EQ(read.substr(0, read.find("\r\n")), "3枚目  64番  あさぼ (あさぼらけう)") << read;
    EXPECT_NE(read.find("\r\n2枚目  31番  あさぼらけあ\r\n"), std::string::npos) << read;
    EXPECT_NE(read.find("\r\n1枚目  5番  おく  空札\r\n"), std::string::npos) << read;
}
