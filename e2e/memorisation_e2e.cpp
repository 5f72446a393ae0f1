// The memorisation time (メニュ > 暗記時間) set short in config.txt: the title counts down, the
// read button only asks whether to stop it, a chime of the program's own sounds at the signal and
// at the end (each on a fresh opening of the device), and under auto-read the first step follows.
#include <chrono>
#include <cmath>
#include <regex>

#include "program_steps.h"
#include "program_test.h"
#include "support/voice_tones.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest Memorisation;

namespace {

enum { RATE = 22050 };
typedef std::chrono::steady_clock Clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The strength of one frequency in a stretch of samples (a single bin of a Fourier transform).
double level_at(const std::vector<int16_t>& x, double frequency, size_t from, size_t count)
{
    double re = 0, im = 0;
    for (size_t i = from; i < from + count && i < x.size(); i++) {
        double phase = 2 * M_PI * frequency * (double)i / RATE;
        re += x[i] * std::cos(phase);
        im += x[i] * std::sin(phase);
    }
    return std::sqrt(re * re + im * im) / (double)count;
}

// Expects the chime in a capture: one run of sound of about 1.2 s, its high note (E6, 1318.5 Hz)
// first and its low one (C6, 1046.5 Hz) after it, in 16-bit mono at 22.05 kHz.
void expect_chime(const fs::path& file)
{
    CapturedSound sound;
    ASSERT_TRUE(read_capture(file, &sound)) << file;
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sample_rate, RATE);
    std::vector<LoudRun> runs = loud_runs(sound.samples.data(), sound.samples.size(), RATE / 10);
    ASSERT_EQ(runs.size(), 1u) << file;
    double length = (double)(runs[0].last_loud - runs[0].first_loud) / RATE;
    EXPECT_NEAR(length, 1.2, 0.1) << file;
    size_t start = (size_t)runs[0].first_loud, note = (size_t)(0.3 * RATE);
    EXPECT_GT(level_at(sound.samples, 1318.51, start, note), 10 * level_at(sound.samples, 1046.50, start, note));
    size_t low = start + (size_t)(0.5 * RATE);
    EXPECT_GT(level_at(sound.samples, 1046.50, low, note), 10 * level_at(sound.samples, 1318.51, low, note));
}


// The read button's text, whatever stands before the title (read_button_text() looks for a
// caption that begins with the program's name).
std::string button_text()
{
    for (const WindowTexts& window : desktop_windows())
        if (window.caption.find("ひなれこた (") != std::string::npos) return control_text(window, 1101);
    return "";
}

// Waits for the stop question and answers it with the key ("y" or "n").
void answer_stop_question(const std::string& key)
{
    std::string box = wait_for_message_box("確認", "暗記時間を中止しますか？");
    ASSERT_NE(box, "");
    press_keys(box, {key});
    EXPECT_TRUE(wait_until([] { return message_boxes().empty(); }, WINDOW_WAIT));
}

}  // namespace

TEST_F(Memorisation, TheTitleCountsDownTheChimeSoundsAtTheSignalAndTheEndAndAutoReadFollows)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17}));
    write_file(folder.program / "yominum.txt", "000");
    // 6 s in all, the signal 3 s before the end.
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 0.5\nANKI_MINUTES = 0.1\nANKI_SIGNAL_MINUTES = 0.05");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    const std::regex countdown("暗記 0:0([1-6]) ひなれこた \\( 0 / 100 \\) ");
    std::smatch match;
    std::string title;

    // メニュ(&F) > 暗記時間(&T): the title shows the time left before the usual title. The read
    // button only asks whether to stop; No leaves it running and reads nothing. The command again
    // asks too, and Yes stops it (its signal chime may have sounded meanwhile: Wine is slow to
    // answer boxes, but not its end chime).
    press_keys(program.window, {"alt+f", "t"});
    ASSERT_TRUE(wait_until([&] { return std::regex_match(title = window_title(program.window), match, countdown); }, 3))
        << "the title is \"" << title << "\"";
    click_read_button(program.window);
    answer_stop_question("n");
    EXPECT_TRUE(std::regex_match(title = window_title(program.window), match, countdown)) << title;
    EXPECT_EQ(button_text(), "詠む") << "No started a step";
    press_keys(program.window, {"alt+f", "t"});
    answer_stop_question("y");
    expect_title_becomes(program.window, main_title(0, 100), 1);
    size_t before = capture_files(folder.audio).size();
    ASSERT_LE(before, 1u) << "the end chime of the countdown sounded before it was stopped";

    // 設定(&S) > 自動詠唱(&A), and the countdown again, watched from its start: every second of it,
    // falling, until the usual title comes back; the device is opened for each chime, at 3 s and
    // at 6 s (and not for the end of the stopped countdown, which would come too early).
    press_keys(program.window, {"alt+s", "a"});
    press_keys(program.window, {"alt+f", "t"});
    Clock::time_point started = Clock::now();
    std::vector<int> seconds_shown;
    double opened[2] = {-1, -1};
    wait_until(
        [&] {
            size_t files = capture_files(folder.audio).size() - before;
            for (size_t i = 0; i < 2 && i < files; i++)
                if (opened[i] < 0) opened[i] = seconds_since(started);
            title = window_title(program.window);
            if (std::regex_match(title, match, countdown)) {
                int shown = std::stoi(match[1]);
                if (seconds_shown.empty() || seconds_shown.back() != shown) seconds_shown.push_back(shown);
            }
            return opened[1] >= 0;
        },
        15);
    EXPECT_GE(seconds_shown.size(), 4u) << testing::PrintToString(seconds_shown);
    for (size_t i = 1; i < seconds_shown.size(); i++) EXPECT_LT(seconds_shown[i], seconds_shown[i - 1]);
    ASSERT_GE(opened[0], 0) << "no chime at the signal";
    ASSERT_GE(opened[1], 0) << "no chime at the end";
    // Keys reach the program within a few tenths of a second, and a look at the files and the
    // title (two tools run) can take half a second on a busy machine, late for either chime.
    EXPECT_NEAR(opened[0], 3.0, 1.0) << "the signal chime";
    EXPECT_NEAR(opened[1], 6.0, 1.0) << "the end chime";
    EXPECT_NEAR(opened[1] - opened[0], 3.0, 1.0);

    // The first step follows the end chime by itself, on a third opening of the device.
    expect_title_becomes(program.window, main_title(1, 100));
    EXPECT_TRUE(wait_until([&] { return capture_files(folder.audio).size() > before + 2; }, STEP_WAIT))
        << "the step did not open the device";
    std::vector<Sound> sounds = wait_for_sounds(folder, file_mark(folder.audio, before + 2), 2);
    ASSERT_EQ(sounds.size(), 2u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[1].verse, upper_verse(5)) << describe(sounds);
    std::vector<fs::path> files = capture_files(folder.audio);
    ASSERT_EQ(files.size(), before + 3);
    for (size_t i = 0; i < before + 2; i++) expect_chime(files[i]);
}
