// hinarekota_audio_check_program_bench: how long the audio check of a whole voice takes in the
// real program under Wine, from the key that presses チェック開始 (Enter, sent by xdotool to the
// open check window) to the deletion of the check's temporary WAV file after the voice's last
// file: 201 decodes, reads and deletions, and 201 repaints of the growing information text on the
// window's thread. Only the last repaint of the texts falls after that moment (one of the 203).
// The moments come from inotify on the program's folder, so the measurement takes no polling of
// the window. After each run the window's texts are read to make sure the check saw every file
// and no error. Prints the best and the median of the runs; scripts/bench-audio-check.sh sets up
// the display and the prefix and gives the voice through HINAREKOTA_TEST_VOICE (its @test folder).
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
#include <thread>

#include "diagnostics_steps.h"
#include "program_steps.h"
#include "run_tool.h"
#include "x11_desktop.h"

typedef std::chrono::steady_clock Clock;

const char TEMP_WAV[] = "hinarekota_temp.wav";
const int FILES = 201;

static double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The moments of one check in ms after the key was sent: the first temporary file made, the
// last one deleted (negative when it did not happen within the time allowed); and the time
// spent while a temporary file existed (decoding a file and reading it back) and between them
// (mostly the texts repainted, the file's existence tested).
struct CheckTimes {
    double first_created = -1, last_deleted = -1;
    double in_files = 0, between_files = 0;
    int deletions = 0;
};

// Presses Enter in the check window and follows the temporary file until its FILES-th deletion.
static CheckTimes time_check(const std::string& dialog, const fs::path& program_dir)
{
    CheckTimes t;
    int watch = inotify_init1(IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, program_dir.c_str(), IN_CREATE | IN_DELETE) < 0) return t;
    // The window gets the focus first; only the key is timed.
    run_tool({"xdotool", "windowfocus", "--sync", dialog});
    Clock::time_point pressed = Clock::now();
    int typist = start_tool({"xdotool", "key", "Return"}, {}, "/dev/null");
    alignas(inotify_event) char buffer[64 * 1024];
    double created = 0;
    while (t.deletions < FILES && ms_since(pressed) < 600 * 1000) {
        pollfd p = {watch, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        ssize_t got = read(watch, buffer, sizeof buffer);
        double now = ms_since(pressed);
        for (ssize_t at = 0; at < got;) {
            const inotify_event* e = (const inotify_event*)(buffer + at);
            at += (ssize_t)(sizeof(inotify_event) + e->len);
            if (e->len == 0 || strcmp(e->name, TEMP_WAV) != 0) continue;
            if (e->mask & IN_CREATE) {
                if (t.first_created < 0) t.first_created = now;
                if (t.last_deleted >= 0) t.between_files += now - t.last_deleted;
                created = now;
            }
            if (e->mask & IN_DELETE) {
                t.deletions++;
                t.last_deleted = now;
                t.in_files += now - created;
            }
        }
    }
    close(watch);
    if (typist > 0) waitpid(typist, nullptr, 0);
    if (t.deletions < FILES) t.last_deleted = -1;
    return t;
}

static bool harness_failed() { return testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }

static void print_figure(const char* label, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    printf("%-52s best %8.1f ms   median %8.1f ms   (%zu runs)\n", label, ms.front(), ms[ms.size() / 2], ms.size());
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int runs = argc > 1 ? atoi(argv[1]) : 5;
    std::vector<double> whole, first, in_files, between_files;
    for (int run = 0; run < runs && !harness_failed(); run++) {
        TestFolder folder = make_folder_at(e2e_work_dir() / ("run-" + std::to_string(run)));
        install_test_voice(folder.program);
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) break;
        std::string dialog = open_from_menu(program.window, {"alt+y", "c"}, AUDIO_CHECK_CAPTION);
        if (dialog.empty()) break;
        // Let the start-up and the window's first painting settle.
        std::this_thread::sleep_for(std::chrono::seconds(1));

        CheckTimes t = time_check(dialog, folder.program);
        // The texts as the window shows them once it answers again: all files seen, no error.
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
        if (t.last_deleted < 0 || result != "-- 結果 --\r\n完了しました。\r\nエラーはありませんでした。\r\n" ||
            entries != (size_t)FILES) {
            fprintf(stderr, "run %d: the check did not go through the voice (%d deletions, %zu entries): %s\n",
                    run + 1, t.deletions, entries, result.c_str());
            return 1;
        }
        printf("run %d: check %.1f ms (first temporary file at %.1f ms; %.1f ms while files were decoded and read, "
               "%.1f ms between them)\n",
               run + 1, t.last_deleted, t.first_created, t.in_files, t.between_files);
        fflush(stdout);
        whole.push_back(t.last_deleted);
        first.push_back(t.first_created);
        in_files.push_back(t.in_files);
        between_files.push_back(t.between_files);
        fs::remove_all(folder.root);
    }
    if (harness_failed() || whole.empty()) return 1;
    print_figure("check of 201 files in the window under Wine", whole);
    print_figure("  of which: the key to the first temporary file", first);
    print_figure("            files decoded and read back", in_files);
    print_figure("            between the files (texts shown)", between_files);
    return 0;
}
