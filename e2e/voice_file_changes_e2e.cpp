// A recording that changes under the running program: replaced by a damaged file, or deleted,
// between two steps. The step that needs it says "oggファイルの読み込み失敗", the program goes on,
// and once the recording is back the next steps read it.
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest VoiceFileChanges;

enum { RATE = 22050 };

// Answers the box that reports a recording that cannot be read.
static void answer_unreadable_recording()
{
    std::string box = wait_for_message_box("", "oggファイルの読み込み失敗");
    ASSERT_NE(box, "");
    press_keys(box, {"Return"});
}

// A step whose two verses are heard after the mark with the pause between them.
static void expect_step(const TestFolder& folder, CaptureMark mark, int lower_card, int upper_card)
{
    expect_pair(wait_for_sounds(folder, mark, 2), lower_card, upper_card, RATE / 2);
}

TEST_F(VoiceFileChanges, AnUnreadableRecordingIsReportedAndTheReadingGoesOnOnceItIsBack)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42, 55, 1}));
    write_file(folder.program / "yominum.txt", "001");
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 0.5\nJOKA_REPEAT = 0\nBUTTON_TO_READ = 0");
    const fs::path upper_42 = folder.program / "@test" / "tv_042_1.ogg";
    const fs::path lower_55 = folder.program / "@test" / "tv_055_2.ogg";
    const std::string upper_42_bytes = read_file(upper_42), lower_55_bytes = read_file(lower_55);

    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    // The first step (5 → 17) was prepared at the start; then card 42's upper verse is damaged.
    write_file(upper_42, "OggS, but no stream at all");
    click_read_button(program.window);
    expect_step(folder, CaptureMark(), 5, 17);
    // The end of the step prepares the next one (17 → 42), and cannot read the upper verse.
    answer_unreadable_recording();
    expect_title_becomes(program.window, main_title(2, 100));
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));

    // The step tries again, says so again, reads the lower verse alone and stops there, as a
    // stop would: the position stays.
    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    answer_unreadable_recording();
    std::vector<Sound> sounds = wait_for_sounds(folder, mark, 1);
    ASSERT_EQ(sounds.size(), 1u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(17));
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    EXPECT_EQ(window_title(program.window), main_title(2, 100));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "002");

    // The recording is back: the step reads it, with the pause exact.
    write_file(upper_42, upper_42_bytes);
    mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_step(folder, mark, 17, 42);
    expect_title_becomes(program.window, main_title(3, 100));
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));

    // Card 55's lower verse is deleted. The next step (42 → 55) was prepared before: it reads, and
    // its end cannot prepare the one after it (55 → 1).
    fs::remove(lower_55);
    mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_step(folder, mark, 42, 55);
    answer_unreadable_recording();
    expect_title_becomes(program.window, main_title(4, 100));
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    // With no lower verse the step has nothing to read: it ends at once, the position stays.
    click_read_button(program.window);
    answer_unreadable_recording();
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    EXPECT_EQ(window_title(program.window), main_title(4, 100));

    write_file(lower_55, lower_55_bytes);
    mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(5, 100));
    expect_step(folder, mark, 55, 1);
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "005");
}
