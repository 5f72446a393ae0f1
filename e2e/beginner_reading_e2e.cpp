// 初心者読み (BEGINNER_READING = 1; 設定 › 初心者読み): each step reads the next card whole, upper
// verse, exactly MA_SIMONOKU, its own lower verse; the first step reads the prelude's lower verse
// before it. Turned off from the menu, config.txt follows and the next step is a match step again.
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest BeginnerReading;

enum { RATE = 22050 };

// Expects the verses in order, each exactly `pause` seconds after the one before it, from its last
// loud frame to the next one's first.
static void expect_verses(const std::vector<Sound>& sounds, const std::vector<Verse>& verses, double pause)
{
    ASSERT_EQ(sounds.size(), verses.size()) << describe(sounds);
    for (size_t i = 0; i < verses.size(); i++) {
        EXPECT_EQ(sounds[i].verse, verses[i]) << describe(sounds);
        if (i == 0) continue;
        EXPECT_EQ(sounds[i].first_loud - sounds[i - 1].last_loud, (int64_t)(pause * RATE)) << "before sound " << i;
    }
}

TEST_F(BeginnerReading, EachStepReadsACardWholeWithExactPauses)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "BEGINNER_READING = 1\nMA_SIMONOKU = 0.5\nBUTTON_TO_READ = 0");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    // The first step begins with the prelude's lower verse; the second is card 17 alone.
    const std::vector<std::vector<Verse>> steps = {
        {lower_verse(0), upper_verse(5), lower_verse(5)},
        {upper_verse(17), lower_verse(17)},
    };
    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        CaptureMark mark = capture_mark(folder.audio);
        click_read_button(program.window);
        expect_title_becomes(program.window, main_title((int)i + 1, 100));
        expect_verses(wait_for_sounds(folder, mark, steps[i].size()), steps[i], 0.5);
        EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    }
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "002");

    // 設定(&S) › 初心者読み(&B): off, in config.txt too; the next step reads the match way.
    press_keys(program.window, {"alt+s", "b"});
    const std::string off = sjis("BEGINNER_READING = 0\r\nMA_SIMONOKU = 0.5\r\nBUTTON_TO_READ = 0\r\n");
    EXPECT_TRUE(wait_until([&] { return read_file(folder.program / "config.txt") == off; }, WINDOW_WAIT))
        << utf8(read_file(folder.program / "config.txt"));
    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(3, 100));
    expect_verses(wait_for_sounds(folder, mark, 2), {lower_verse(17), upper_verse(42)}, 0.5);
    // The device stayed open and idle from the first step to the last, in the voice's format.
    EXPECT_EQ(capture_files(folder.audio).size(), 1u) << "the device was closed between the steps";
}
