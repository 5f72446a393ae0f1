// メニュ › 同じ順番で最初から as a player uses it after a game: a few steps, the question, and the
// same game heard again from its prelude, card for card, with the pause unchanged.
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest SameOrder;

static const char QUESTION[] = "同じ順番で、最初から読み直してよろしいですか？";
// The order the test reads: 5, 17, 42, 22, 99, then the rest in ascending order.
static const std::vector<int> ORDER_START = {5, 17, 42, 22, 99};
enum { RATE = 22050 };

// メニュ(&F) > 同じ順番で最初から(&O), the question answered by the key.
static void same_order(const RunningProgram& program, const char* answer)
{
    press_keys(program.window, {"alt+f", "o"});
    std::string box = wait_for_message_box("", QUESTION);
    ASSERT_NE(box, "");
    press_keys(box, {answer});
}

TEST_F(SameOrder, AfterThreeStepsTheNextPressReadsThePreludeAndTheFirstCardOfTheSameOrder)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    const std::string order = order_file(ORDER_START);
    write_file(folder.program / "yomilist.txt", order);
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 0.5\nBUTTON_TO_READ = 0");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    const int64_t pause = RATE / 2;

    // Three steps of the game: the prelude, 5, 17, 42.
    const int previous[] = {0, 5, 17}, next[] = {5, 17, 42};
    for (int step = 0; step < 3; step++) {
        SCOPED_TRACE(step);
        CaptureMark mark = capture_mark(folder.audio);
        click_read_button(program.window);
        expect_title_becomes(program.window, main_title(step + 1, 100));
        expect_pair(wait_for_sounds(folder, mark, 2), previous[step], next[step], pause);
    }
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "003");

    // No: the game stays where it is.
    same_order(program, "n");
    ASSERT_TRUE(wait_until([] { return message_boxes().empty(); }, WINDOW_WAIT)) << "the question stayed";
    EXPECT_EQ(window_title(program.window), main_title(3, 100));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "003");

    // Yes: the start of the same game, on disk too, and the order untouched.
    same_order(program, "y");
    expect_title_becomes(program.window, main_title(0, 100));
    EXPECT_TRUE(wait_until([&] { return read_file(folder.program / "yominum.txt") == "000"; }, WINDOW_WAIT))
        << read_file(folder.program / "yominum.txt");
    EXPECT_EQ(read_file(folder.program / "yomilist.txt"), order);

    // The prelude's lower verse, the pause, the first card; then the second, as the first time.
    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    expect_pair(wait_for_sounds(folder, mark, 2), 0, 5, pause);
    mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(2, 100));
    expect_pair(wait_for_sounds(folder, mark, 2), 5, 17, pause);
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "002");
}
