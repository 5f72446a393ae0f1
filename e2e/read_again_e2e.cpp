// もう一度 (メニュ › もう一度, the R key): the upper verse of the card read last once more, the game
// where it was; the key does nothing before the first card and during a step.
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest ReadAgain;

enum { RATE = 22050 };

TEST_F(ReadAgain, TheRKeyReadsTheUpperVerseReadLastAndTheGameGoesOnWhereItWas)
{
    TestFolder folder = make_test_folder();
    // With the prelude's upper verse, so that something could be read again at the start.
    install_test_voice(folder.program, "test", "", true);
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42}));
    write_file(folder.program / "yominum.txt", "000");
    // A pause long enough to press R in it.
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 1.5\nBUTTON_TO_READ = 0");
    const int64_t pause = RATE * 3 / 2;
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    // Before the first card R does nothing: the first opening of the device is the first step.
    press_keys(program.window, {"r"});
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    std::vector<Sound> step = wait_for_sounds(folder, CaptureMark(), 3);
    ASSERT_EQ(step.size(), 3u) << describe(step);
    EXPECT_EQ(step[0].verse, upper_verse(0)) << describe(step);
    EXPECT_EQ(step[1].verse, lower_verse(0)) << describe(step);
    EXPECT_EQ(step[2].verse, upper_verse(5)) << describe(step);
    EXPECT_EQ(step[2].first_loud - step[1].last_loud, pause);
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    EXPECT_EQ(capture_files(folder.audio).size(), 1u) << "R played something before the first card";

    // R: card 5's upper verse alone, as the step read it (its fade-in the same), on a fresh
    // opening of the device (the one left open and idle by the step is closed first).
    CaptureMark mark = capture_mark(folder.audio);
    press_keys(program.window, {"r"});
    std::vector<Sound> again = wait_for_sounds(folder, mark, 1);
    ASSERT_EQ(again.size(), 1u) << describe(again);
    EXPECT_EQ(again[0].verse, upper_verse(5));
    EXPECT_EQ(again[0].last_loud - again[0].first_loud, step[2].last_loud - step[2].first_loud);
    EXPECT_EQ(capture_files(folder.audio).size(), 2u);
    EXPECT_EQ(window_title(program.window), main_title(1, 100));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
    EXPECT_EQ(read_button_text(), "詠む");

    // The next press reads the next pair; R pressed during its pause changes nothing.
    mark = capture_mark(folder.audio);
    click_read_button(program.window);
    std::vector<Sound> next = wait_for_sounds(folder, mark, 1);
    ASSERT_GE(next.size(), 1u) << "the lower verse was not heard";
    press_keys(program.window, {"r"});
    expect_title_becomes(program.window, main_title(2, 100));
    next = wait_for_sounds(folder, mark, 2);
    expect_pair(next, 5, 17);
    if (next.size() == 2) {
        EXPECT_EQ(next[1].first_loud - next[0].last_loud, pause);
    }
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    EXPECT_EQ(capture_files(folder.audio).size(), 3u) << "R during the step played something";
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "002");
}
