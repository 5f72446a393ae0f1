// The 読み上げの設定 window (設定 › 読み上げの設定): a pause typed and applied with OK is heard to
// the frame at the next press, without a restart, and rewrites its line of config.txt alone; 試す
// reads the card read last with the window's values before they are applied, a second 試す stops
// it, and ｷｬﾝｾﾙ leaves the settings and config.txt as they were.
#include <thread>

#include "adjustment_window_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest ReadingSettings;

enum { RATE = 22050 };

static const char CAPTION[] = "読み上げの設定";
// The edit of the first row (MA_SIMONOKU), the other five follow it; 試す; ｷｬﾝｾﾙ.
enum { FIRST_VALUE = 1611, PAUSE = 1611, TRY = 1631, CANCEL = 2 };

static TestFolder settings_folder(const std::string& config)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    // 5, 17, 42, then the other cards in ascending order.
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42}));
    write_file(folder.program / "yominum.txt", "000");
    write_file(folder.program / "config.txt", sjis(config));
    return folder;
}

// Expects two sounds: the lower verse of `lower`, then the upper verse of `upper` exactly `pause`
// seconds after it, from its last loud frame to the first loud frame of the upper verse.
static void expect_timed_pair(const std::vector<Sound>& sounds, int lower, int upper, double pause)
{
    expect_pair(sounds, lower, upper);
    if (sounds.size() != 2) return;
    EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, (int64_t)(pause * RATE))
        << "frames between the last sound of the lower verse and the first of the upper verse";
}

// One press of the read button and the step it reads.
static void read_step(const RunningProgram& program, const TestFolder& folder, int position, int lower, int upper,
                      double pause)
{
    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(position, 100));
    expect_timed_pair(wait_for_sounds(folder, mark, 2), lower, upper, pause);
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT)) << "the step did not end";
}

TEST_F(ReadingSettings, APauseAppliedWithOkIsHeardAtTheNextPressAndRewritesItsLineAlone)
{
    // THRESHOLD with more decimal places than the window shows, BUTTON_TO_READ and a comment:
    // rows left as they were keep their lines, and no line is added.
    const std::string head = "// 練習用\r\n", tail = "THRESHOLD = 0.0100 // 無音\r\nBUTTON_TO_READ = 0\r\n";
    TestFolder folder = settings_folder(head + "MA_SIMONOKU = 0.5\r\n" + tail);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    // A step first: the next one is prepared with the pause in use when OK changes it.
    read_step(program, folder, 1, 0, 5, 0.5);

    // 設定(&S) › 読み上げの設定(&T)...: each row shows its setting as it is now.
    std::string window = open_tool_window(program.window, {"alt+s", "t"}, CAPTION);
    ASSERT_NE(window, "");
    WindowTexts texts = tool_window_texts(CAPTION);
    std::vector<std::string> shown;
    for (int i = 0; i < 6; i++) shown.push_back(control_text(texts, FIRST_VALUE + i));
    EXPECT_EQ(shown, (std::vector<std::string>{"0.50", "0.0", "4000", "0.10", "0.20", "0.010"}));
    screenshot(window, (e2e_work_dir() / "reading-settings-window.png").string());

    // 1.36 typed, one step up with the arrow key (the up-down control), and Enter for OK.
    ASSERT_TRUE(type_into_edit(window, texts, PAUSE, "1.36"));
    press_keys(window, {"Up"});
    ASSERT_TRUE(wait_for_control_text(CAPTION, PAUSE, "1.37"));
    press_keys(window, {"Return"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "Enter did not close the window";
    const std::string applied = sjis(head + "MA_SIMONOKU = 1.37\r\n" + tail);
    EXPECT_TRUE(wait_until([&] { return read_file(folder.program / "config.txt") == applied; }, WINDOW_WAIT))
        << utf8(read_file(folder.program / "config.txt"));

    read_step(program, folder, 2, 5, 17, 1.37);
}

TEST_F(ReadingSettings, TryReadsTheCardReadLastWithTheWindowsPauseAndCancelKeepsTheSettings)
{
    const std::string config = "MA_SIMONOKU = 0.5\r\nBUTTON_TO_READ = 0\r\n";
    TestFolder folder = settings_folder(config);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    read_step(program, folder, 1, 0, 5, 0.5);

    std::string window = open_tool_window(program.window, {"alt+s", "t"}, CAPTION);
    ASSERT_NE(window, "");
    WindowTexts texts = tool_window_texts(CAPTION);

    // 試す with 0.6 typed: card 5's lower verse, 0.6 s, its upper verse; nothing of the card to come.
    ASSERT_TRUE(type_into_edit(window, texts, PAUSE, "0.6"));
    CaptureMark mark = capture_mark(folder.audio);
    click_control(window, texts, TRY);
    expect_timed_pair(wait_for_sounds(folder, mark, 2), 5, 5, 0.6);

    // A second 試す stops the try: with a pause of 3 s, pressed once the lower verse has sounded.
    ASSERT_TRUE(type_into_edit(window, texts, PAUSE, "3.00"));
    size_t n = capture_files(folder.audio).size();
    mark = capture_mark(folder.audio);
    click_control(window, texts, TRY);
    std::vector<Sound> sounds = wait_for_sounds(folder, mark, 1);
    ASSERT_EQ(sounds.size(), 1u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(5));
    click_control(window, texts, TRY);
    // Longer than the rest of the pause and the upper verse.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    sounds = wait_for_sounds(folder, mark, 1);
    EXPECT_EQ(sounds.size(), 1u) << "the try went on: " << describe(sounds);
    EXPECT_EQ(capture_files(folder.audio).size(), n + 1) << "the second 試す played something";

    // ｷｬﾝｾﾙ: the file and the pause in use stay as they were; the game has not moved.
    click_control(window, texts, CANCEL);
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "ｷｬﾝｾﾙ did not close the window";
    EXPECT_EQ(utf8(read_file(folder.program / "config.txt")), config);
    EXPECT_EQ(window_title(program.window), main_title(1, 100));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
    read_step(program, folder, 2, 5, 17, 0.5);
}
