// hinarekota_program_bench: how long a player waits, in the real program under Wine, from a
// press of the read button (the click sent by xdotool) to the first sound the program hands to
// the sound system (the first sample written to the captured device's file). Once on a cache
// miss (the first press after the start: both clips are decoded and prepared within the press)
// and once on a hit (a press after a completed step, which has prepared the pair already).
// The start delay is set to 0 so that it does not count. Prints the best and the median of the
// runs of each. scripts/bench-program.sh sets up the display, the prefix and the voice; the
// voice is taken from HINAREKOTA_TEST_VOICE (its @test folder), like the tests' voice.
//
//   hinarekota_program_bench [RUNS]     (default 5; each run starts the program afresh)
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

// A click on the read button and the moments that follow it, for the capture file `capture`.
static PressTimes press_to_sound(const RunningProgram& program, const fs::path& capture)
{
    // The pointer is put on the button first; only the click itself is timed.
    Geometry g = window_geometry(program.window);
    run_tool({"xdotool", "mousemove", "--window", program.window, std::to_string(g.width / 2),
              std::to_string(g.height * 2 / 3)});
    PressTimes t;
    Clock::time_point pressed = Clock::now();
    // xdotool waits 100 ms after a click before it ends: the file is watched meanwhile.
    int clicker = start_tool({"xdotool", "click", "1"}, {}, "/dev/null");
    // Polled every 0.2 ms: the header alone (44 bytes) is not sound yet.
    for (off_t size; (size = bytes_in(capture)) <= 44;) {
        if (size >= 0 && t.opened < 0) t.opened = ms_since(pressed);
        if (t.clicked < 0 && waitpid(clicker, nullptr, WNOHANG) == clicker) t.clicked = ms_since(pressed);
        if (Clock::now() - pressed > std::chrono::seconds(30)) return t;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    t.sounding = ms_since(pressed);
    if (t.opened < 0) t.opened = t.sounding;
    if (t.clicked < 0) {
        waitpid(clicker, nullptr, 0);
        t.clicked = ms_since(pressed);
    }
    return t;
}

// Whether anything went wrong in the harness (it reports through GoogleTest).
static bool harness_failed() { return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }

static void print_figure(const char* label, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    printf("%-46s best %8.1f ms   median %8.1f ms   (%zu runs)\n", label, ms.front(), ms[ms.size() / 2], ms.size());
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int runs = argc > 1 ? atoi(argv[1]) : 5;
    std::vector<double> miss, hit, clicked, opened;
    for (int run = 0; run < runs && !harness_failed(); run++) {
        TestFolder folder = make_folder_at(e2e_work_dir() / ("run-" + std::to_string(run)));
        install_test_voice(folder.program);
        write_file(folder.program / "yomilist.txt", order_file({1, 2, 3}));
        write_file(folder.program / "yominum.txt", "000");
        write_sjis_lines(folder.program / "config.txt", "BUTTON_TO_READ = 0");
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) break;
        // Let the start-up settle, so that the press does not wait for it.
        std::this_thread::sleep_for(std::chrono::seconds(1));

        PressTimes first = press_to_sound(program, folder.audio / "capture.wav");
        // The step done, the next pair is prepared before the title shows the new position.
        bool done = wait_until([&] { return window_title(program.window) == main_title(1, 100); }, STEP_WAIT);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        PressTimes second = done ? press_to_sound(program, folder.audio / "capture.wav.0001") : PressTimes();
        end_wine_session();
        if (first.sounding < 0 || second.sounding < 0) {
            fprintf(stderr, "run %d: no sound after a press\n", run + 1);
            return 1;
        }
        printf("run %d: cache miss %.1f ms (device open at %.1f ms), cache hit %.1f ms (device open at %.1f ms)\n",
               run + 1, first.sounding, first.opened, second.sounding, second.opened);
        fflush(stdout);
        miss.push_back(first.sounding);
        hit.push_back(second.sounding);
        clicked.push_back(first.clicked);
        clicked.push_back(second.clicked);
        opened.push_back(first.opened);
        fs::remove_all(folder.root);
    }
    if (harness_failed() || miss.empty()) return 1;
    print_figure("press to first sound, cache miss (first press)", miss);
    print_figure("press to first sound, cache hit (after a step)", hit);
    printf("-- of which:\n");
    print_figure("  press to the device opened, cache miss", opened);
    print_figure("  xdotool's whole run (the click, then 100 ms)", clicked);
    return 0;
}
