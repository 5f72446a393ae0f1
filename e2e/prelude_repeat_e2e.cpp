// The prelude read the match way (JOKA_REPEAT = 1 in config.txt): the first press plays the
// prelude's upper verse, its lower verse twice with exactly MA_SIMONOKU between them, and the
// first card's upper verse after exactly MA_SIMONOKU too; turned off from the menu, the line of
// config.txt follows and the next game reads the prelude once.
#include "program_steps.h"
#include "program_test.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest PreludeRepeat;

enum { RATE = 22050 };

TEST_F(PreludeRepeat, TheFirstStepReadsThePreludesLowerVerseTwiceWithExactPauses)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program, "test", "", true);
    write_file(folder.program / "yomilist.txt", order_file({5, 17}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 0.5 // 間\nJOKA_REPEAT = 1");
    const int64_t pause = RATE / 2;
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    std::vector<Sound> sounds = wait_for_sounds(folder, CaptureMark(), 4);
    ASSERT_EQ(sounds.size(), 4u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, upper_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[1].verse, lower_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[2].verse, lower_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[3].verse, upper_verse(5)) << describe(sounds);
    EXPECT_EQ(sounds[2].first_loud - sounds[1].last_loud, pause) << "frames between the lower verse and its repeat";
    EXPECT_EQ(sounds[3].first_loud - sounds[2].last_loud, pause) << "frames between the repeat and the upper verse";
    // Both readings of the lower verse last as long.
    EXPECT_EQ(sounds[2].last_loud - sounds[2].first_loud, sounds[1].last_loud - sounds[1].first_loud);

    // 設定(&S) > 序歌の下の句を繰り返す(&J): off, and its line says so; the comment stays.
    press_keys(program.window, {"alt+s", "j"});
    const std::string off = sjis("MA_SIMONOKU = 0.5 // 間\r\nJOKA_REPEAT = 0\r\n");
    EXPECT_TRUE(wait_until([&] { return read_file(folder.program / "config.txt") == off; }, WINDOW_WAIT))
        << utf8(read_file(folder.program / "config.txt"));

    // メニュ(&F) > シャッフル(&S), Yes: a new game, whose prelude is read once.
    press_keys(program.window, {"alt+f", "s"});
    std::string box = wait_for_message_box("", "札をシャッフルし、最初から読み直してよろしいですか？");
    ASSERT_NE(box, "");
    press_keys(box, {"y"});
    expect_title_becomes(program.window, main_title(0, 100));
    int first = cards_of_order_file(read_file(folder.program / "yomilist.txt"))[0];
    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    sounds = wait_for_sounds(folder, mark, 3);
    ASSERT_EQ(sounds.size(), 3u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, upper_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[1].verse, lower_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[2].verse, upper_verse(first)) << describe(sounds);
    EXPECT_EQ(sounds[2].first_loud - sounds[1].last_loud, pause);
}
