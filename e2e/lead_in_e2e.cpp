// The lead-in for wireless speakers (LEAD_IN_SILENCE): the first step of a game played with 0.50 s
// of it reaches its first loud frame exactly 0.50 s of frames later in the device's capture than
// without it, and the pause between the verses is the same to the frame.
#include "program_steps.h"
#include "program_test.h"
#include "x11_desktop.h"

typedef ProgramTest LeadIn;

enum { RATE = 22050 };

// The sounds of the first step of a fresh game under the config, as its one capture holds them
// (the capture starts when the press opens the device).
static std::vector<Sound> first_step(const std::string& name, const std::string& config)
{
    TestFolder folder = make_test_folder(name);
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42}));
    write_file(folder.program / "yominum.txt", "000");
    write_file(folder.program / "config.txt", sjis(config));
    RunningProgram program = start_main_window(folder);
    if (program.window.empty()) return {};
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    std::vector<Sound> sounds = wait_for_sounds(folder, CaptureMark(), 2);
    EXPECT_EQ(capture_files(folder.audio).size(), 1u);
    end_wine_session();
    return sounds;
}

TEST_F(LeadIn, TheFirstVerseComesLaterByTheLeadInAndThePauseStays)
{
    std::vector<Sound> plain = first_step("plain", "BUTTON_TO_READ = 0\r\nMA_SIMONOKU = 0.8\r\n");
    std::vector<Sound> led = first_step("lead-in", "BUTTON_TO_READ = 0\r\nMA_SIMONOKU = 0.8\r\nLEAD_IN_SILENCE = 0.50\r\n");
    ASSERT_EQ(plain.size(), 2u) << describe(plain);
    ASSERT_EQ(led.size(), 2u) << describe(led);
    for (const std::vector<Sound>* sounds : {&plain, &led}) {
        EXPECT_EQ((*sounds)[0].verse, lower_verse(0)) << describe(*sounds);
        EXPECT_EQ((*sounds)[1].verse, upper_verse(5)) << describe(*sounds);
    }
    EXPECT_EQ(led[0].first_loud - plain[0].first_loud, (int64_t)(0.5 * RATE))
        << "frames the prelude's first loud frame moved in the capture";
    EXPECT_EQ(led[1].first_loud - led[0].last_loud, plain[1].first_loud - plain[0].last_loud);
    EXPECT_EQ(led[1].first_loud - led[0].last_loud, (int64_t)(0.8 * RATE));
}
