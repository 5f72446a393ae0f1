// Reading from a distance: a presenter remote's PageDown or →, the keyboard's media Play/Pause
// and a headset's Play/Pause command press the read button as the space bar does, and only in the
// main window; a remote's "back" (PageUp, ←) reads nothing.
#include <thread>

#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest DistantKeys;

enum { READ_BUTTON = 1101, HISTORY_TEXT = 1651 };
// App commands, as the system numbers them.
enum { BROWSER_BACKWARD = 1, MEDIA_PREVIOUS_TRACK = 12, MEDIA_PLAY_PAUSE = 14 };

// The order every test here reads: 5, 17, 42, 22, then the rest in ascending order.
static const std::vector<int> ORDER_START = {5, 17, 42, 22};

static TestFolder program_folder(const std::string& case_name = "")
{
    TestFolder folder = make_test_folder(case_name);
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file(ORDER_START));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "BUTTON_TO_READ = 0\nMA_SIMONOKU = 0.3");
    return folder;
}

// Expects step `step` (from 1) to be read whole after the mark: the title, the button's text and
// its sounds.
static void expect_step_read(const TestFolder& folder, const RunningProgram& program, int step, CaptureMark mark)
{
    expect_title_becomes(program.window, main_title(step, 100));
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT)) << "the step did not end";
    int lower = step == 1 ? 0 : ORDER_START[step - 2];
    expect_pair(wait_for_sounds(folder, mark, 2), lower, ORDER_START[step - 1]);
}

// Expects no step to have begun after `steps` steps: nothing played after the mark, the same
// title.
static void expect_nothing_read(const TestFolder& folder, const RunningProgram& program, int steps, CaptureMark mark)
{
    // Longer than a step takes to begin sounding.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(describe(capture_after(folder.audio, mark).sounds), "silence") << "something was played";
    EXPECT_EQ(window_title(program.window), main_title(steps, 100));
    EXPECT_EQ(read_button_text(), "詠む");
}

TEST_F(DistantKeys, BackKeysReadNothingAndEachNextKeyReadsTheNextStep)
{
    TestFolder folder = program_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    // A remote's "back", before any step and after one.
    press_keys(program.window, {"Prior", "Left"});
    expect_nothing_read(folder, program, 0, CaptureMark());

    const char* next_keys[] = {"Next", "Right", "XF86AudioPlay"};
    int step = 0;
    for (const char* key : next_keys) {
        SCOPED_TRACE(key);
        CaptureMark mark = capture_mark(folder.audio);
        press_keys(program.window, {key});
        expect_step_read(folder, program, ++step, mark);
        mark = capture_mark(folder.audio);
        press_keys(program.window, {"Prior", "Left"});
        expect_nothing_read(folder, program, step, mark);
    }
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "003");
}

TEST_F(DistantKeys, OnlyThePlayPauseCommandReadsAndTheMainWindowAnswersIt)
{
    TestFolder folder = program_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    // A headset's button comes to the focused read button, which passes it up to the main window.
    send_app_command(READ_BUTTON, MEDIA_PREVIOUS_TRACK);
    send_app_command(READ_BUTTON, BROWSER_BACKWARD);
    expect_nothing_read(folder, program, 0, CaptureMark());
    send_app_command(READ_BUTTON, MEDIA_PLAY_PAUSE);
    expect_step_read(folder, program, 1, CaptureMark());

    // The main window answers Play/Pause, so that it goes no further, and lets every other
    // command go on to the system.
    CaptureMark mark = capture_mark(folder.audio);
    EXPECT_EQ(send_app_command(READ_BUTTON, MEDIA_PREVIOUS_TRACK, true), APP_COMMAND_UNANSWERED);
    EXPECT_EQ(send_app_command(READ_BUTTON, BROWSER_BACKWARD, true), APP_COMMAND_UNANSWERED);
    expect_nothing_read(folder, program, 1, mark);
    mark = capture_mark(folder.audio);
    EXPECT_EQ(send_app_command(READ_BUTTON, MEDIA_PLAY_PAUSE, true), APP_COMMAND_ANSWERED);
    expect_step_read(folder, program, 2, mark);
}

TEST_F(DistantKeys, KeysAndCommandsGivenToAnotherWindowReadNothing)
{
    TestFolder folder = program_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    std::string history = open_tool_window(program.window, {"alt+f", "h"}, "読んだ札");
    ASSERT_NE(history, "");

    // In 読んだ札 the space bar reads nothing, and neither does any key or command of a remote.
    press_keys(history, {"space", "Next", "Right", "XF86AudioPlay"});
    EXPECT_EQ(send_app_command(HISTORY_TEXT, MEDIA_PLAY_PAUSE), APP_COMMAND_UNANSWERED);
    expect_nothing_read(folder, program, 0, CaptureMark());

    // Back in the main window (given back when 読んだ札 closes) the same key reads.
    press_keys(history, {"Escape"});
    ASSERT_TRUE(tool_window_closes("読んだ札", WINDOW_WAIT));
    press_keys(program.window, {"Next"});
    expect_step_read(folder, program, 1, CaptureMark());
}
