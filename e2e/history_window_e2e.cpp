// The 読んだ札 window (メニュ › 読んだ札): beside the main window, the cards read in this game, newest
// first, a karafuda marked; it follows the steps while open and shows the same after a restart.
#include "adjustment_window_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest HistoryWindow;

static const char CAPTION[] = "読んだ札";
enum { HISTORY_TEXT = 1651 };

// The set of ちは (17), ちぎりき (42) and ふ (22) with one karafuda: card 5, the first card of the
// order from outside the set.
static const char TITLE[] = "三枚";

// The window opened from the menu, checked to stand at the main window's right edge; its X id.
static std::string open_history_window(const RunningProgram& program)
{
    std::string window = open_tool_window(program.window, {"alt+f", "h"}, CAPTION);
    if (window.empty()) return window;
    Geometry main = window_geometry(program.window), placed = window_geometry(window);
    EXPECT_EQ(placed.x, main.x + main.width);
    EXPECT_EQ(placed.y, main.y);
    // The texts are kept while the control found among them is read.
    WindowTexts texts = tool_window_texts(CAPTION);
    const ControlText* text = find_control(texts, HISTORY_TEXT);
    EXPECT_TRUE(text && text->read_only) << "the list is no read-only edit";
    return window;
}

TEST_F(HistoryWindow, ListsTheCardsReadNewestFirstAndTheSameAfterARestart)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42, 22}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt",
                     "BUTTON_TO_READ = 0\nMA_SIMONOKU = 0.3\nKARAFUDA = 1\nFUDASET = 0:三枚:ちは,ちぎりき,ふ");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 4, TITLE));

    std::string window = open_history_window(program);
    ASSERT_NE(window, "");
    EXPECT_EQ(control_text(tool_window_texts(CAPTION), HISTORY_TEXT), "まだ札を読んでいません。");

    // Three steps with the window open.
    for (int step = 1; step <= 3; step++) {
        click_read_button(program.window);
        expect_title_becomes(program.window, main_title(step, 4, TITLE));
        EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT)) << "step " << step;
    }
    const std::string read = "3枚目  42番  ちぎりき\r\n"
                             "    契りきな かたみに袖を しぼりつつ　末の松山 波越さじとは\r\n"
                             "2枚目  17番  ちは\r\n"
                             "    ちはやぶる 神代も聞かず 竜田川　からくれなゐに 水くくるとは\r\n"
                             "1枚目  5番  おく  空札\r\n"
                             "    奥山に 紅葉踏み分け 鳴く鹿の　声聞く時ぞ 秋は悲しき\r\n";
    wait_for_control_text(CAPTION, HISTORY_TEXT, read);
    screenshot(window, (e2e_work_dir() / "history-window.png").string());

    // Closed with the program, and started again: the same list.
    press_keys(program.window, {"Escape"});
    std::string box = wait_for_message_box("", "本当に終了しますか？");
    ASSERT_NE(box, "");
    press_keys(box, {"y"});
    ASSERT_TRUE(wait_for_exit(program.process, EXIT_WAIT)) << "the program did not end";
    end_wine_session();
    program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(3, 4, TITLE));
    ASSERT_NE(open_history_window(program), "");
    EXPECT_EQ(control_text(tool_window_texts(CAPTION), HISTORY_TEXT), read);
}
