// hinarekota_program_bench: how long a player waits, in the real program under Wine, from a
// press of the read button (the click sent by xdotool) to the first sound the program hands to
// the sound system (the first sample written to the captured device's file). Three presses a
// run: a true miss, a click at once after a shuffle (a new game: the prelude and a new first
// card), which waits while the shuffle prepares the new first step; a hit, a press after a
// completed step, which has prepared the next pair and left the device open and idle, so that
// the press writes on into the first capture file, which the idle device fills with silence
// meanwhile (see CaptureWatch); and a press 200 ms after a second shuffle, which has prepared the
// step at once and should be as quick as the hit. The start delay is set to 0 so that it does
// not count.
//
// Beside it, run by run in turn, the same two clicks on a reference program that does the least
// a Windows program can (bench/press_reference.c: a click opens the device and writes a ready
// buffer), so that what Wine, X and the sound system cost, and how it drifts on a shared
// machine, is taken out of the figure: the program's press is judged by its difference from the
// reference's in the same round. Prints the best and the median of each and the median of the
// run-by-run differences with their spread. scripts/bench-program.sh sets up the display, the
// prefix and the voice; the voice is taken from HINAREKOTA_TEST_VOICE (its @test folder), like
// the tests' voice, and the reference from HINAREKOTA_REFERENCE_EXE.
//
//   hinarekota_program_bench [RUNS]     (default 20; each run starts both programs afresh)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "program_steps.h"
#include "run_tool.h"
#include "x11_desktop.h"

typedef std::chrono::steady_clock Clock;

// Size of a file, -1 when it does not exist.
static off_t bytes_in(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Milliseconds since a moment.
static double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The moments of one press, in milliseconds after xdotool was started to click: xdotool ended
// (it waits 100 ms after the click; an upper bound only when the sound came first), the device
// opened (the capture file exists), the first sample written; negative when it did not happen.
struct PressTimes {
    double clicked = -1, opened = -1, sounding = -1;
};

// The capture's format: the voice's, 44.1 kHz 16-bit mono, after a header of 44 bytes.
static const double BYTES_PER_MS = 44100 * 2 / 1000.0;
static const off_t HEADER_BYTES = 44;

// The 16-bit samples of a file from a byte offset to its end (-1 when it cannot be read).
static std::vector<int16_t> samples_from(const fs::path& path, off_t from)
{
    std::vector<int16_t> samples;
    off_t size = bytes_in(path) & ~(off_t)1;
    if (size <= from) return samples;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return samples;
    fseeko(file, from, SEEK_SET);
    samples.resize((size_t)(size - from) / 2);
    samples.resize(fread(samples.data(), 2, samples.size(), file));
    fclose(file);
    return samples;
}

// Milliseconds of silence a capture begins with: the silence the verse itself starts with.
static double leading_silence_ms(const fs::path& path)
{
    std::vector<int16_t> samples = samples_from(path, HEADER_BYTES);
    size_t zeros = 0;
    while (zeros < samples.size() && samples[zeros] == 0) zeros++;
    return (double)zeros * 2 / BYTES_PER_MS;
}

// A capture file watched after a press, read as it grows. A file the press opens sounds with
// its first sample. A device left open and idle since the last press goes on writing silence
// into its file between the verses: there the verse begins `lead_ms` before its first sample
// that is not silence (the sound system takes the samples at their pace).
struct CaptureWatch {
    fs::path path;
    off_t checked;
    double lead_ms;  // negative: the file is opened by the press
};

// The moment the watched sound began, in milliseconds after `pressed`; negative while not yet.
static double sound_began(CaptureWatch& watch, Clock::time_point pressed)
{
    if (watch.lead_ms < 0) return bytes_in(watch.path) > HEADER_BYTES ? ms_since(pressed) : -1;
    std::vector<int16_t> samples = samples_from(watch.path, watch.checked);
    watch.checked += (off_t)samples.size() * 2;
    for (int16_t sample : samples)
        if (sample != 0) return ms_since(pressed) - watch.lead_ms;
    return -1;
}

// A click in the middle of `window`, low enough to miss the menu bar, and the moments that
// follow it: the sound goes to the new file `capture`, or on into `continued` (with the verse's
// leading silence `lead_ms`) when the device stayed open.
static PressTimes press_to_sound(const std::string& window, const fs::path& capture, const fs::path& continued = {},
                                 double lead_ms = 0)
{
    // The pointer is put on the button first; only the click itself is timed.
    Geometry g = window_geometry(window);
    run_tool({"xdotool", "mousemove", "--window", window, std::to_string(g.width / 2),
              std::to_string(g.height * 2 / 3)});
    std::vector<CaptureWatch> watches = {{capture, HEADER_BYTES, -1}};
    if (!continued.empty()) watches.push_back({continued, std::max(HEADER_BYTES, bytes_in(continued)), lead_ms});
    PressTimes t;
    Clock::time_point pressed = Clock::now();
    // xdotool waits 100 ms after a click before it ends: the files are watched meanwhile.
    int clicker = start_tool({"xdotool", "click", "1"}, {}, "/dev/null");
    // Polled every 0.2 ms.
    for (;;) {
        for (CaptureWatch& watch : watches)
            if (t.sounding < 0) t.sounding = sound_began(watch, pressed);
        if (t.sounding >= 0) break;
        if (t.opened < 0 && bytes_in(capture) >= 0) t.opened = ms_since(pressed);
        if (t.clicked < 0 && waitpid(clicker, nullptr, WNOHANG) == clicker) t.clicked = ms_since(pressed);
        if (Clock::now() - pressed > std::chrono::seconds(30)) return t;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (t.opened < 0) t.opened = t.sounding;
    if (t.clicked < 0) {
        waitpid(clicker, nullptr, 0);
        t.clicked = ms_since(pressed);
    }
    return t;
}

// Whether anything went wrong in the harness (it reports through GoogleTest).
static bool harness_failed() { return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }

// The value at a fraction of the sorted values.
static double quantile(std::vector<double> ms, double fraction)
{
    std::sort(ms.begin(), ms.end());
    return ms[(size_t)(fraction * (ms.size() - 1) + 0.5)];
}

static void print_figure(const char* label, const std::vector<double>& ms)
{
    printf("%-58s best %7.1f ms   median %7.1f ms   (%zu runs)\n", label, quantile(ms, 0), quantile(ms, 0.5),
           ms.size());
}

// The differences a[i] - b[i]: their median and the range of their middle half.
static void print_difference(const char* label, const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> d;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) d.push_back(a[i] - b[i]);
    printf("%-72s median %+6.1f ms   middle half %+.1f to %+.1f ms\n", label, quantile(d, 0.5), quantile(d, 0.25),
           quantile(d, 0.75));
}

// The presses of one run of a program (the reference makes two).
struct Run {
    PressTimes first, second, third;
    bool ok(int presses) const
    {
        return first.sounding >= 0 && second.sounding >= 0 && (presses < 3 || third.sounding >= 0);
    }
};

// Waits for the step to end (the title changes from `before`), then lets its end settle.
static bool step_done(const std::string& window, const std::string& before)
{
    bool done = wait_until([&] { return window_title(window) != before; }, STEP_WAIT);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return done;
}

// メニュ(&F) > シャッフル(&S) and Yes to the question; true once the question has gone, which is
// the moment the shuffle is made (it prepares the new game's first step before it takes the next
// message). The question's window is watched, not the time the key was typed: Wine's message box
// under the test display takes up to 2 s to act on a typed key.
static bool shuffle(const std::string& window)
{
    press_keys(window, {"alt+f", "s"});
    std::string box = wait_for_message_box("", "札をシャッフルし、最初から読み直してよろしいですか？");
    if (box.empty()) return false;
    std::string caption = exact_name(window_title(box));
    press_keys(box, {"y"});
    return wait_until([&] {
        std::vector<std::string> shown = visible_windows(caption);
        return std::find(shown.begin(), shown.end(), box) == shown.end();
    }, WINDOW_WAIT);
}

// The program: a press at once after a shuffle (a true miss: it waits for the new game's first
// step to be prepared), a completed step, a press on a hit, a completed step, and a press 200 ms
// after a second shuffle (prepared at once by the shuffle, so it should be a hit).
static Run program_run(const fs::path& root)
{
    TestFolder folder = make_folder_at(root);
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({1, 2, 3}));
    write_file(folder.program / "yominum.txt", "050");
    write_sjis_lines(folder.program / "config.txt", "BUTTON_TO_READ = 0");
    RunningProgram program = start_main_window(folder);
    Run run;
    if (program.window.empty()) return run;
    // Let the start-up settle, so that the press does not wait for it.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The true miss: a click as soon as the question has gone, while the shuffle prepares.
    if (!shuffle(program.window)) return run;
    fs::path capture = folder.audio / "capture.wav";
    run.first = press_to_sound(program.window, capture);
    // The device stays open and idle after each step, so the later presses write on in the
    // first file. Every step's lower verse is of the same sound as the first press's (the
    // prelude's), with the same silence before its tone.
    expect_title_becomes(program.window, main_title(0, 100));
    if (!step_done(program.window, main_title(0, 100))) return run;
    fs::path next = folder.audio / "capture.wav.0001";
    double lead = leading_silence_ms(capture);
    std::string title = window_title(program.window);
    run.second = press_to_sound(program.window, next, capture, lead);
    if (!step_done(program.window, title) || !shuffle(program.window)) return run;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    run.third = press_to_sound(program.window, next, capture, lead);
    end_wine_session();
    fs::remove_all(folder.root);
    return run;
}

// The reference: a click, its buffer played and the device closed, a second click.
static Run reference_run(const fs::path& root)
{
    const char* exe = getenv("HINAREKOTA_REFERENCE_EXE");
    if (!exe || !*exe) {
        ADD_FAILURE() << "HINAREKOTA_REFERENCE_EXE is not set (run this through scripts/bench-program.sh)";
        return Run();
    }
    TestFolder folder = make_folder_at(root);
    fs::copy_file(exe, folder.program / "press_reference.exe");
    start_program(folder, "press_reference.exe");
    std::vector<std::string> ids;
    wait_until([&] { return (ids = visible_windows("^press reference$")).size() == 1; }, WINDOW_WAIT);
    Run run;
    if (ids.size() != 1) {
        ADD_FAILURE() << "the reference program showed no window";
        end_wine_session();
        return run;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    run.first = press_to_sound(ids[0], folder.audio / "capture.wav");
    // 4 s of 44.1 kHz 16-bit mono after the 44 bytes of the header.
    const off_t whole = 44 + 4 * 44100 * 2;
    bool done = wait_until([&] { return bytes_in(folder.audio / "capture.wav") >= whole; }, STEP_WAIT);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (done) run.second = press_to_sound(ids[0], folder.audio / "capture.wav.0001");
    end_wine_session();
    fs::remove_all(folder.root);
    return run;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int runs = argc > 1 ? atoi(argv[1]) : 20;
    std::vector<double> miss, hit, shuffled, first, second, opened, clicked;
    for (int i = 0; i < runs && !harness_failed(); i++) {
        // The two programs take turns, so that a slow spell of the machine falls on both.
        Run program = program_run(e2e_work_dir() / ("program-" + std::to_string(i)));
        Run reference = reference_run(e2e_work_dir() / ("reference-" + std::to_string(i)));
        if (!program.ok(3) || !reference.ok(2)) {
            fprintf(stderr, "run %d: no sound after a press of the %s\n", i + 1,
                    program.ok(3) ? "reference" : "program");
            return 1;
        }
        printf("run %2d: program miss %6.1f ms, hit %6.1f ms, after a shuffle %6.1f ms;  reference first %6.1f ms, "
               "second %6.1f ms\n",
               i + 1, program.first.sounding, program.second.sounding, program.third.sounding,
               reference.first.sounding, reference.second.sounding);
        fflush(stdout);
        miss.push_back(program.first.sounding);
        hit.push_back(program.second.sounding);
        shuffled.push_back(program.third.sounding);
        first.push_back(reference.first.sounding);
        second.push_back(reference.second.sounding);
        opened.push_back(program.first.opened);
        clicked.push_back(program.second.clicked);
        clicked.push_back(program.third.clicked);
    }
    if (harness_failed() || miss.empty()) return 1;
    printf("\n== press to first sound\n");
    print_figure("program, press 200 ms after a shuffle", shuffled);
    print_figure("program, press after a step", hit);
    print_figure("program, true miss (a press at once after a shuffle)", miss);
    print_figure("reference, first click", first);
    print_figure("reference, second click (after its sound)", second);
    printf("\n== run by run\n");
    print_difference("program after a shuffle - program after a step (target within 1 ms)", shuffled, hit);
    print_difference("program after a step - reference second (target <= -3 ms)", hit, second);
    print_difference("program true miss - program after a step (for scale)", miss, hit);
    print_difference("program true miss - reference first", miss, first);
    printf("\n-- of which:\n");
    print_figure("  program: press to the device opened, true miss", opened);
    print_figure("  xdotool's whole run (the click, then 100 ms)", clicked);
    return 0;
}
