// Reading steps as a player hears them: the prelude's lower verse, the pause, the next card's
// upper verse; stopping a step; auto-read.
#include <algorithm>
#include <thread>

#include "program_steps.h"
#include "program_test.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest Reading;

enum { RATE = 22050 };

// The order every test here reads: 5, 17, 42, 22, 99, then the rest in ascending order.
static const std::vector<int> ORDER_START = {5, 17, 42, 22, 99};

static TestFolder program_folder(const std::string& case_name, const std::string& config,
                                 bool prelude_upper_verse = false)
{
    TestFolder folder = make_test_folder(case_name);
    install_test_voice(folder.program, "test", "", prelude_upper_verse);
    write_file(folder.program / "yomilist.txt", order_file(ORDER_START));
    write_file(folder.program / "yominum.txt", "000");
    if (!config.empty()) write_sjis_lines(folder.program / "config.txt", config);
    return folder;
}

// Expects the sounds of one step: the lower verse of `previous`, exactly `pause` seconds
// between the last loud frame of it and the first loud frame of the upper verse of `next`.
// With the prelude's upper verse in the voice, the first step begins with it and a pause.
static void expect_step(std::vector<Sound> sounds, int previous, int next, double pause,
                        bool prelude_upper_verse = false)
{
    if (prelude_upper_verse) {
        ASSERT_EQ(sounds.size(), 3u) << describe(sounds);
        EXPECT_EQ(sounds[0].verse, upper_verse(0)) << describe(sounds);
        // Between the two halves of the prelude: the upper verse's 0.25 s of trailing silence,
        // the pause and the lower verse's 0.15 s of leading silence, less the fades' edges.
        double gap = (double)(sounds[1].first_loud - sounds[0].last_loud) / RATE;
        EXPECT_NEAR(gap, 0.25 + pause + 0.15, 0.02);
        sounds.erase(sounds.begin());
    }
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
        double pause;        // MA_SIMONOKU as configured, or its default
        bool space_bar;      // the press: the space bar, or else a click on the button
        bool prelude_upper;  // the voice has the prelude's upper verse too
        int first_card;      // the first card of the order in the active set
        const char* title;
    } cases[] = {
        {"click", "", 1.0, false, false, 5, "ひなれこた ( 1 / 100 ) "},
        {"space-bar-half-second-pause", "MA_SIMONOKU = 0.5", 0.5, true, false, 5, "ひなれこた ( 1 / 100 ) "},
        // Cards outside the set are passed over: 22 is the first of the one-syllable cards.
        {"card-set", "MA_SIMONOKU = 1.0\nFUDASET = 0:一字決まり:一", 1.0, false, false, 22,
         "ひなれこた ( 1 / 7 ) 一字決まり"},
        {"prelude-with-upper-verse", "MA_SIMONOKU = 0.5", 0.5, false, true, 5, "ひなれこた ( 1 / 100 ) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder = program_folder(c.name, c.config, c.prelude_upper);
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) continue;

        CaptureMark mark = capture_mark(folder.audio);
        if (c.space_bar) press_keys(program.window, {"space"});
        else click_read_button(program.window);

        expect_title_becomes(program.window, c.title);
        EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
        EXPECT_EQ(read_button_text(), "詠む");
        expect_step(wait_for_sounds(folder, mark, c.prelude_upper ? 3 : 2), 0, c.first_card, c.pause, c.prelude_upper);
        EXPECT_EQ(capture_files(folder.audio).size(), 1u) << "the device was opened more than once for one step";
        end_wine_session();
    }
}

TEST_F(Reading, PressDuringTheStepStopsItAndTheNextPressReadsTheSamePair)
{
    struct Case {
        const char* name;
        const char* config;
        double pause;               // MA_SIMONOKU as configured, or its default
        bool wait_for_lower_verse;  // press again once the lower verse sounds
    } cases[] = {
        // The start delay is long enough to press again in it: nothing is played.
        {"during-start-delay", "BUTTON_TO_READ = 3.0", 1.0, false},
        // A long pause keeps the lower verse and its pause playing for seconds.
        {"during-lower-verse", "BUTTON_TO_READ = 0\nMA_SIMONOKU = 3.0", 3.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder = program_folder(c.name, c.config);
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) continue;

        CaptureMark mark = capture_mark(folder.audio);
        click_read_button(program.window);
        EXPECT_TRUE(wait_until([] { return read_button_text() == "中断"; }, STEP_WAIT)) << "the step did not start";
        if (c.wait_for_lower_verse) {
            EXPECT_GE(wait_for_sounds(folder, mark, 1).size(), 1u) << "the lower verse was not heard";
        }
        click_read_button(program.window);
        EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT)) << "the step was not stopped";
        EXPECT_EQ(window_title(program.window), main_title(0, 100));
        EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000");

        // Stopped means stopped: no upper verse follows, and a stopped start delay plays nothing.
        // The stop closes the device.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        std::vector<fs::path> files = capture_files(folder.audio);
        if (c.wait_for_lower_verse) {
            ASSERT_EQ(files.size(), 1u);
            std::vector<Sound> sounds = capture_after(folder.audio, mark).sounds;
            ASSERT_EQ(sounds.size(), 1u) << describe(sounds);
            EXPECT_EQ(sounds[0].verse, lower_verse(0));
        } else {
            EXPECT_EQ(files.size(), 0u) << "sound was played after the stop";
        }
        EXPECT_EQ(window_title(program.window), main_title(0, 100));

        // The next press reads the same pair, whole, on a fresh opening of the device.
        mark = capture_mark(folder.audio);
        click_read_button(program.window);
        expect_title_becomes(program.window, main_title(1, 100));
        expect_step(wait_for_sounds(folder, mark, 2), 0, ORDER_START[0], c.pause);
        EXPECT_EQ(capture_files(folder.audio).size(), files.size() + 1);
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

    // One press, three steps (and more by now, perhaps), on one opening of the device: it stays
    // open and idle between the steps.
    int position = 0;
    bool advanced = wait_until([&] { return (position = title_position(program.window)) >= 3; }, 3 * STEP_WAIT);
    ASSERT_TRUE(advanced) << "auto-read stopped at position " << position;
    EXPECT_GE(read_file(folder.program / "yominum.txt"), "003");
    // Between the steps of auto-read the button offers to stop.
    EXPECT_EQ(read_button_text(), "中断");
    std::vector<Sound> sounds = wait_for_sounds(folder, CaptureMark(), 6);
    ASSERT_GE(sounds.size(), 6u) << describe(sounds);
    int previous = 0;
    for (size_t step = 0; step < 3; step++) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        expect_step({sounds[2 * step], sounds[2 * step + 1]}, previous, ORDER_START[step], 0.5);
        previous = ORDER_START[step];
    }
    EXPECT_EQ(capture_files(folder.audio).size(), 1u) << "the device was closed between the steps";
}

TEST_F(Reading, RandomReadingReadsTheCardAtTheDrawnPositionAndKeepsTheSavedOne)
{
    TestFolder folder = program_folder("", "MA_SIMONOKU = 0.5");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    // 設定(&S) > ランダム詠唱(&R)
    press_keys(program.window, {"alt+s", "r"});
    click_read_button(program.window);

    int position = 0;
    bool read = wait_until([&] { return (position = title_position(program.window)) > 0; }, STEP_WAIT);
    ASSERT_TRUE(read) << "no step was read";
    ASSERT_LE(position, 100);
    std::vector<int> order = cards_of_order_file(order_file(ORDER_START));
    expect_step(wait_for_sounds(folder, CaptureMark(), 2), 0, order[(size_t)position - 1], 0.5);
    // A random game keeps no position.
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000");
    EXPECT_EQ(read_button_text(), "詠む");
}

TEST_F(Reading, ShuffleStartsANewGame)
{
    TestFolder folder = program_folder("", "");
    write_file(folder.program / "yominum.txt", "042");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(42, 100));

    // メニュ(&F) > シャッフル(&S), and Yes to the question.
    press_keys(program.window, {"alt+f", "s"});
    std::string box = wait_for_message_box("", "札をシャッフルし、最初から読み直してよろしいですか？");
    ASSERT_NE(box, "");
    press_keys(box, {"y"});

    expect_title_becomes(program.window, main_title(0, 100));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000");
    std::string order = read_file(folder.program / "yomilist.txt");
    EXPECT_NE(order, order_file(ORDER_START)) << "the order was not shuffled";
    std::vector<int> cards = cards_of_order_file(order);
    std::sort(cards.begin(), cards.end());
    ASSERT_EQ(cards.size(), 100u);
    for (int i = 0; i < 100; i++) EXPECT_EQ(cards[(size_t)i], i + 1) << "not a permutation of 1..100";

    // The new game begins with the prelude and the first card of the new order.
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    expect_step(wait_for_sounds(folder, CaptureMark(), 2), 0, cards_of_order_file(order)[0], 1.0);
}

TEST_F(Reading, AtTheEndOfTheGameAPressReadsNothing)
{
    // A card set of one card: the game ends with its upper verse.
    TestFolder folder = program_folder("", "FUDASET = 0:む:む");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 1, "む"));
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 1, "む"));
    expect_step(wait_for_sounds(folder, CaptureMark(), 2), 0, 87, 1.0);

    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    // Longer than the start delay and a whole step would take. The device stays open and idle
    // after the step: what a press played would follow in the same file.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(describe(capture_after(folder.audio, mark).sounds), "silence") << "something was played after the last card";
    EXPECT_EQ(capture_files(folder.audio).size(), 1u) << "the device was opened again after the last card";
    EXPECT_EQ(window_title(program.window), main_title(1, 1, "む"));
    EXPECT_EQ(read_button_text(), "詠む");
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
}
