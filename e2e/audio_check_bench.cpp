// hinarekota_audio_check_program_bench: how long the audio check of a whole voice takes in the
// real program under Wine, from the key that presses チェック開始 (Enter, sent by xdotool to the
// open check window) to the end of the check with its texts shown: 201 recordings decoded and
// measured, and the two growing texts shown as they grow, on the window's thread. The moments of
// the files come from inotify on the voice's folder (each recording opened, and closed once read);
// once the last one is read, Escape is sent, which the window takes only when the check has
// ended and its last texts are shown, and the window's disappearance ends the measurement, less
// the time from Escape to the window gone measured on the same window before it ran a check
// (Wine waits about 2 s for a window manager that the test display does not have). A first,
// untimed run reads the window's texts to make sure the check saw every file and no error.
// Prints the best and the median of the runs; scripts/bench-audio-check.sh sets up the display
// and the prefix and gives the voice through HINAREKOTA_TEST_VOICE (its @test folder).
//
//   hinarekota_audio_check_program_bench [RUNS]     (default 5; each run starts the program afresh)
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

#include "diagnostics_steps.h"
#include "program_steps.h"
#include "run_tool.h"
#include "x11_desktop.h"

typedef std::chrono::steady_clock Clock;

const int FILES = 201;

static double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The moments of one check in ms after the key was sent (negative when they did not come within
// the time allowed): the first recording opened, the last of the FILES recordings read, the
// window closed after its last texts.
struct CheckTimes {
    double first_opened = -1, last_read = -1, closed = -1;
};

// Presses Enter in the check window and follows the recordings in `voice_dir` until each has been
// read; with `then_close`, then sends Escape and waits for the window to go.
static CheckTimes time_check(const std::string& dialog, const fs::path& voice_dir, bool then_close)
{
    CheckTimes t;
    int watch = inotify_init1(IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, voice_dir.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) < 0) return t;
    // The window gets the focus first; only the key is timed.
    run_tool({"xdotool", "windowfocus", "--sync", dialog});
    Clock::time_point pressed = Clock::now();
    int typist = start_tool({"xdotool", "key", "Return"}, {}, "/dev/null");
    alignas(inotify_event) char buffer[64 * 1024];
    std::set<std::string> read_files;
    while (read_files.size() < (size_t)FILES && ms_since(pressed) < 600 * 1000) {
        pollfd p = {watch, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        ssize_t got = read(watch, buffer, sizeof buffer);
        double now = ms_since(pressed);
        for (ssize_t at = 0; at < got;) {
            const inotify_event* e = (const inotify_event*)(buffer + at);
            at += (ssize_t)(sizeof(inotify_event) + e->len);
            if (e->len == 0) continue;
            if ((e->mask & IN_OPEN) && t.first_opened < 0) t.first_opened = now;
            if (e->mask & IN_CLOSE_NOWRITE) read_files.insert(e->name);
        }
    }
    close(watch);
    if (typist > 0) waitpid(typist, nullptr, 0);
    if (read_files.size() < (size_t)FILES) return t;
    t.last_read = ms_since(pressed);
    if (!then_close) return t;
    run_tool({"xdotool", "key", "Escape"});
    std::string caption = exact_name(AUDIO_CHECK_CAPTION);
    while (!visible_windows(caption).empty())
        if (ms_since(pressed) > 600 * 1000) return t;
    t.closed = ms_since(pressed);
    return t;
}

static bool harness_failed() { return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }

static void print_figure(const char* label, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    printf("%-52s best %8.1f ms   median %8.1f ms   (%zu runs)\n", label, ms.front(), ms[ms.size() / 2], ms.size());
}

// A fresh program with its check window open on the voice; "" when it did not open. With
// `closing`, the ms from Escape to the window gone when it has run no check.
static std::string open_check_window(const TestFolder& folder, double* closing = nullptr)
{
    install_test_voice(folder.program);
    RunningProgram program = start_main_window(folder);
    if (program.window.empty()) return "";
    std::string dialog = open_from_menu(program.window, {"alt+y", "c"}, AUDIO_CHECK_CAPTION);
    if (closing && !dialog.empty()) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        run_tool({"xdotool", "windowfocus", "--sync", dialog});
        Clock::time_point pressed = Clock::now();
        run_tool({"xdotool", "key", "Escape"});
        while (!visible_windows(exact_name(AUDIO_CHECK_CAPTION)).empty())
            if (ms_since(pressed) > 60 * 1000) return "";
        *closing = ms_since(pressed);
        dialog = open_from_menu(program.window, {"alt+y", "c"}, AUDIO_CHECK_CAPTION);
    }
    // Let the start-up and the window's first painting settle.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return dialog;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int runs = argc > 1 ? atoi(argv[1]) : 5;

    // The untimed run: the texts as the window shows them once it answers again.
    {
        TestFolder folder = make_folder_at(e2e_work_dir() / "texts");
        std::string dialog = open_check_window(folder);
        if (dialog.empty()) return 1;
        CheckTimes t = time_check(dialog, folder.program / "@test", false);
        std::string result, info;
        wait_until(
            [&] {
                WindowTexts texts = window_with_caption(AUDIO_CHECK_CAPTION);
                result = control_text(texts, CHECK_RESULT_TEXT);
                info = control_text(texts, CHECK_INFO_TEXT);
                return result.find("完了しました。") != std::string::npos;
            },
            60);
        end_wine_session();
        size_t entries = occurrences(info, " ] \r\n  ");
        if (t.last_read < 0 || result != "-- 結果 --\r\n完了しました。\r\nエラーはありませんでした。\r\n" ||
            entries != (size_t)FILES) {
            fprintf(stderr, "the check did not go through the voice (%zu entries): %s\n", entries, result.c_str());
            return 1;
        }
        fs::remove_all(folder.root);
    }

    std::vector<double> whole, first, files, closings;
    for (int run = 0; run < runs && !harness_failed(); run++) {
        TestFolder folder = make_folder_at(e2e_work_dir() / ("run-" + std::to_string(run)));
        double closing = -1;
        std::string dialog = open_check_window(folder, &closing);
        if (dialog.empty()) break;
        CheckTimes t = time_check(dialog, folder.program / "@test", true);
        end_wine_session();
        if (t.closed < 0) {
            fprintf(stderr, "run %d: the check did not end (last recording read at %.1f ms)\n", run + 1, t.last_read);
            return 1;
        }
        // Wine, with no window manager on the test display, waits about 2 s for a closed window to
        // be withdrawn: the time the same window takes to go when it has run no check is taken off.
        double check = t.closed - closing;
        printf("run %d: check %.1f ms (first recording opened at %.1f ms, the last read at %.1f ms; "
               "the window gone %.1f ms after, an idle one %.1f ms after Escape)\n",
               run + 1, check, t.first_opened, t.last_read, t.closed - t.last_read, closing);
        fflush(stdout);
        whole.push_back(check);
        closings.push_back(closing);
        first.push_back(t.first_opened);
        files.push_back(t.last_read);
        fs::remove_all(folder.root);
    }
    if (harness_failed() || whole.empty()) return 1;
    print_figure("check of 201 files in the window under Wine", whole);
    print_figure("  of which: the key to the first recording opened", first);
    print_figure("            the key to the last recording read", files);
    print_figure("  taken off: Escape to an idle check window gone", closings);
    return 0;
}
