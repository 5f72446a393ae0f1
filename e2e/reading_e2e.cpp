// Reading steps as a player hears them: the prelude's lower verse, the pause, the next card's
// upper verse; stopping a step; auto-read.
#include <thread>

#include "program_steps.h"
#include "program_test.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest Reading;

enum { RATE = 22050 };

// The order every test here reads: 5, 17, 42, 99, then the rest.
static const std::vector<int> ORDER_START = {5, 17, 42, 22, 99};

static TestFolder program_folder(const std::string& case_name, const std::string& config)
{
    TestFolder folder = make_test_folder(case_name);
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file(ORDER_START));
    write_file(folder.program / "yominum.txt", "000");
    if (!config.empty()) write_sjis_lines(folder.program / "config.txt", config);
    return folder;
}

// Expects the sounds of one step: the lower verse of `previous`, exactly `pause` seconds
// between the last loud frame of it and the first loud frame of the upper verse of `next`.
static void expect_step(const std::vector<Sound>& sounds, int previous, int next, double pause)
{
    ASSERT_EQ(sounds.size(), 2u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(previous)) << describe(sounds);
    EXPECT_EQ(sounds[1].verse, upper_verse(next)) << describe(sounds);
    EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, (int64_t)(pause * RATE))
        << "frames between the last sound of the lower verse and the first of the upper verse";
}

TEST_F(Reading, PressReadsThePreludeThePauseAndTheFirstCardOfTheSet)
{
    struct Case {
        const char* name;
        const char* config;
        bool space_bar;  // the press: the space bar, or else a click on the button
        int first_card;  // the first card of the order in the active set
        const char* title;
    } cases[] = {
        {"click", "", false, 5, "ひなれこた ( 1 / 100 ) "},
        {"space-bar-half-second-pause", "MA_SIMONOKU = 0.5", true, 5, "ひなれこた ( 1 / 100 ) "},
        // Cards outside the set are passed over: 22 is the first of the one-syllable cards.
        {"card-set", "MA_SIMONOKU = 1.0\nFUDASET = 0:一字決まり:一", false, 22, "ひなれこた ( 1 / 7 ) 一字決まり"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder = program_folder(c.name, c.config);
        double pause = std::string(c.config).find("0.5") != std::string::npos ? 0.5 : 1.0;
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) continue;

        if (c.space_bar) press_keys(program.window, {"space"});
        else click_read_button(program.window);

        expect_title_becomes(program.window, c.title);
        EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
        EXPECT_EQ(read_button_text(), "詠む");
        expect_step(wait_for_sounds(folder, 0, 2), 0, c.first_card, pause);
        EXPECT_EQ(capture_files(folder.audio).size(), 1u) << "the device was opened more than once for one step";
        end_wine_session();
    }
}

TEST_F(Reading, PressDuringTheStepStopsItAndTheNextPressReadsTheSamePair)
{
    struct Case {
        const char* name;
        const char* config;
        bool wait_for_lower_verse;  // press again once the lower verse sounds
    } cases[] = {
        // The start delay is long enough to press again in it: nothing is played.
        {"during-start-delay", "BUTTON_TO_READ = 3.0", false},
        // A long pause keeps the lower verse and its pause playing for seconds.
        {"during-lower-verse", "BUTTON_TO_READ = 0\nMA_SIMONOKU = 8.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder = program_folder(c.name, c.config);
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) continue;

        click_read_button(program.window);
        EXPECT_TRUE(wait_until([] { return read_button_text() == "中断"; }, STEP_WAIT)) << "the step did not start";
        if (c.wait_for_lower_verse) {
            EXPECT_GE(wait_for_sounds(folder, 0, 1).size(), 1u) << "the lower verse was not heard";
        }
        click_read_button(program.window);
        EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT)) << "the step was not stopped";
        EXPECT_EQ(window_title(program.window), main_title(0, 100));
        EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000");

        // Stopped means stopped: no upper verse follows, and a stopped start delay plays nothing.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        std::vector<fs::path> files = capture_files(folder.audio);
        if (c.wait_for_lower_verse) {
            ASSERT_EQ(files.size(), 1u);
            CapturedSound sound;
            ASSERT_TRUE(read_capture(files[0], &sound));
            std::vector<Sound> sounds = sounds_in(sound);
            ASSERT_EQ(sounds.size(), 1u) << describe(sounds);
            EXPECT_EQ(sounds[0].verse, lower_verse(0));
        } else {
            EXPECT_EQ(files.size(), 0u) << "sound was played after the stop";
        }
        EXPECT_EQ(window_title(program.window), main_title(0, 100));

        // The next press reads the same pair, whole.
        click_read_button(program.window);
        expect_title_becomes(program.window, main_title(1, 100));
        expect_step(wait_for_sounds(folder, files.size(), 2), 0, ORDER_START[0],
                    c.wait_for_lower_verse ? 8.0 : 1.0);
        end_wine_session();
    }
}

TEST_F(Reading, AutoReadGoesOnByItself)
{
    TestFolder folder = program_folder("", "DEFAULT_AUTOREAD = 500\nMA_SIMONOKU = 0.5");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    // 設定(&S) > 自動詠唱(&A)
    press_keys(program.window, {"alt+s", "a"});
    click_read_button(program.window);

    // One press, three steps.
    expect_title_becomes(program.window, main_title(3, 100));
    EXPECT_GE(read_file(folder.program / "yominum.txt"), "003");
    // Between the steps of auto-read the button offers to stop.
    EXPECT_EQ(read_button_text(), "中断");
    int previous = 0;
    for (size_t step = 0; step < 3; step++) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        expect_step(wait_for_sounds(folder, step, 2), previous, ORDER_START[step], 0.5);
        previous = ORDER_START[step];
    }
}
