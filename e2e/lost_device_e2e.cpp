// A sound device that goes away in the middle of a step: the test's own sound server is stopped
// while a lower verse plays, so that the program's device stops taking sound, as it does when a
// headset is unplugged or a wireless speaker goes out of range.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "program_steps.h"
#include "program_test.h"
#include "run_tool.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest LostDevice;

enum { RATE = 22050 };

static const char STOPPED_TEXT[] =
    "音が止まりました。音の出る機器を確かめてください。\r\n次に「詠む」を押すと、同じところを初めから詠み直します。";

// A JACK server of the test's own (the dummy driver, on its own clock at the test voice's rate),
// which the test stops and starts again. Servers starting at the same moment spoil each other's
// start: the start is made under the lock scripts/wine-desktop.sh takes for its servers.
struct SoundServer {
    std::string name;
    int pid = -1;
    std::string log;
};

static bool start_server(SoundServer& server)
{
    const std::string lock_path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/hinarekota-jackd-" +
                                  std::to_string(getuid()) + ".lock";
    int lock = open(lock_path.c_str(), O_CREAT | O_RDWR, 0600);
    if (lock >= 0) flock(lock, LOCK_EX);
    const std::vector<std::string> env = {"JACK_NO_AUDIO_RESERVATION=1", "JACK_DEFAULT_SERVER=" + server.name};
    server.pid = start_tool({"jackd", "--no-realtime", "--name", server.name, "-d", "dummy", "--rate",
                             std::to_string(RATE), "--period", "256", "--playback", "1", "--capture", "1"},
                            env, server.log);
    const bool up = server.pid > 0 && run_tool({"jack_wait", "--wait", "--timeout", "20"}, env).status == 0;
    if (lock >= 0) close(lock);
    return up;
}

static void stop_server(SoundServer& server)
{
    if (server.pid <= 0) return;
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    server.pid = -1;
}

// The sounds of the first capture file now; empty when it cannot be read yet.
static std::vector<Sound> sounds_now(const TestFolder& folder)
{
    std::vector<fs::path> files = capture_files(folder.audio);
    CapturedSound sound;
    if (files.empty() || !read_capture(files[0], &sound)) return {};
    return sounds_in(sound);
}

TEST_F(LostDevice, ServerStoppedDuringALowerVerseEndsTheStepAndTheNextPressReadsItAgain)
{
    if (!getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "the device that goes away needs a sound server";
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    const std::string order = order_file({5, 17, 42});
    write_file(folder.program / "yomilist.txt", order);
    write_file(folder.program / "yominum.txt", "000");

    SoundServer server{"hinarekota-gone-" + std::to_string(getpid()), -1, (folder.root / "jackd.log").string()};
    ASSERT_TRUE(start_server(server)) << read_file(server.log);
    // The program's device is a client of this server (see start_program).
    const std::string harness_server = getenv("JACK_DEFAULT_SERVER");
    setenv("JACK_DEFAULT_SERVER", server.name.c_str(), 1);
    RunningProgram program = start_main_window(folder);
    setenv("JACK_DEFAULT_SERVER", harness_server.c_str(), 1);
    if (program.window.empty()) {
        stop_server(server);
        return;
    }

    // The first step whole, then the second step's lower verse (card 5's) plays a while.
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    click_read_button(program.window);
    std::vector<Sound> sounds;
    ASSERT_TRUE(wait_until(
        [&] {
            sounds = sounds_now(folder);
            // A third of a second into the verse.
            return sounds.size() >= 3 && sounds[2].last_loud - sounds[2].first_loud >= RATE / 3;
        },
        STEP_WAIT))
        << describe(sounds);
    EXPECT_EQ(sounds[2].verse, lower_verse(5)) << describe(sounds);
    stop_server(server);
    const auto stopped = std::chrono::steady_clock::now();

    // The device stops taking sound; within the verses' length and the margin the program says so.
    std::string box = wait_for_message_box("エラー", STOPPED_TEXT);
    const double told = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    std::cout << "the message came " << told << " s after the server stopped; the lower verse had played "
              << double(sounds[2].last_loud - sounds[2].first_loud) / RATE << " s of its sound\n";
    EXPECT_EQ(read_button_text(), "詠む");
    EXPECT_EQ(window_title(program.window), main_title(1, 100));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
    EXPECT_EQ(read_file(folder.program / "yomilist.txt"), order);
    if (!box.empty()) press_keys(box, {"Return"});
    EXPECT_TRUE(wait_until([] { return message_boxes().empty(); }, WINDOW_WAIT)) << "the message stayed";
    const size_t files = capture_files(folder.audio).size();

    // The server is back: the next press opens the device afresh and reads the same pair, the
    // pause exact.
    ASSERT_TRUE(start_server(server)) << read_file(server.log);
    click_read_button(program.window);
    std::vector<Sound> again = wait_for_sounds(folder, file_mark(folder.audio, files), 2);
    ASSERT_EQ(again.size(), 2u) << describe(again);
    EXPECT_EQ(again[0].file, files) << "the press did not open the device afresh";
    EXPECT_EQ(again[0].verse, lower_verse(5)) << describe(again);
    EXPECT_EQ(again[1].verse, upper_verse(17)) << describe(again);
    EXPECT_EQ(again[1].first_loud - again[0].last_loud, (int64_t)RATE)
        << "frames between the last sound of the lower verse and the first of the upper verse";
    expect_title_becomes(program.window, main_title(2, 100));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "002");
    EXPECT_TRUE(message_boxes().empty());
    end_wine_session();
    stop_server(server);
}
