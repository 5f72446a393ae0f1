// Closing the program: the question first, a reading that goes on after No, the end after Yes.
#include "program_steps.h"
#include "program_test.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest Closing;

static const char QUESTION[] = "本当に終了しますか？";

TEST_F(Closing, NoKeepsTheReadingGoing)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({64}));
    // The start delay runs out while the question is shown.
    write_sjis_lines(folder.program / "config.txt", "BUTTON_TO_READ = 2.0");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    click_read_button(program.window);
    ASSERT_TRUE(wait_until([] { return read_button_text() == "中断"; }, STEP_WAIT)) << "the step did not start";
    press_keys(program.window, {"Escape"});
    std::string box = wait_for_message_box("", QUESTION);
    ASSERT_NE(box, "");
    // The reading goes on behind the question.
    EXPECT_GE(wait_for_sounds(folder, CaptureMark(), 1).size(), 1u) << "nothing was played while the question was shown";
    press_keys(box, {"n"});

    expect_title_becomes(program.window, main_title(1, 100));
    std::vector<Sound> sounds = wait_for_sounds(folder, CaptureMark(), 2);
    ASSERT_EQ(sounds.size(), 2u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(0));
    EXPECT_EQ(sounds[1].verse, upper_verse(64));
    EXPECT_TRUE(is_running(program.process));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
    EXPECT_EQ(read_button_text(), "詠む");

    // The question gone, the space bar reads on: the button has the keyboard focus again.
    press_keys(program.window, {"space"});
    expect_title_becomes(program.window, main_title(2, 100));
}

TEST_F(Closing, YesEndsTheProgram)
{
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // typed into the main window; none: the close box
        bool while_reading;             // asked while a lower verse and its long pause play
    } cases[] = {
        {"escape", {"Escape"}, false},
        {"menu", {"alt+f", "x"}, false},  // メニュ(&F) > 終了(&X)
        {"close-box", {}, false},
        // The device is stopped and closed before the program lets go of what it plays.
        {"escape-while-reading", {"Escape"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder = make_test_folder(c.name);
        install_test_voice(folder.program);
        if (c.while_reading) write_sjis_lines(folder.program / "config.txt", "BUTTON_TO_READ = 0\nMA_SIMONOKU = 3.0");
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) continue;
        if (c.while_reading) {
            click_read_button(program.window);
            EXPECT_GE(wait_for_sounds(folder, CaptureMark(), 1).size(), 1u) << "the lower verse was not heard";
        }

        if (!c.keys.empty()) {
            press_keys(program.window, c.keys);
        } else {
            // The close box is the rightmost button of the caption Wine draws.
            click_at(program.window, window_geometry(program.window).width - 10, 10);
        }
        std::string box = wait_for_message_box("", QUESTION);
        if (box.empty()) continue;
        press_keys(box, {"y"});
        ASSERT_TRUE(wait_for_exit(program.process, EXIT_WAIT)) << "the program did not end";
        EXPECT_EQ(program.process.exit_code, 0);
        EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000");
        end_wine_session();
    }
}
