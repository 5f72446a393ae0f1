#include "program_under_wine.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "run_tool.h"
#include "window_texts.h"
#include "x11_desktop.h"

static fs::path from_environment(const char* name)
{
    const char* value = getenv(name);
    if (!value || !*value) {
        ADD_FAILURE() << name << " is not set (run the end-to-end tests through scripts/e2e-test.sh)";
        return fs::path();
    }
    return fs::path(value);
}

fs::path program_exe() { return from_environment("HINAREKOTA_EXE"); }
fs::path test_voice_dir() { return from_environment("HINAREKOTA_TEST_VOICE"); }
fs::path e2e_work_dir() { return from_environment("HINAREKOTA_E2E_WORK"); }

// Seconds for Wine's desktop process to come up at the start of a session.
constexpr double DESKTOP_WAIT = 60;

// The processes started in this test, collected by end_wine_session.
static std::vector<int> g_started;

fs::path test_work_dir()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return fs::absolute(e2e_work_dir() / name);
}

TestFolder make_test_folder(const std::string& case_name)
{
    return make_folder_at(case_name.empty() ? test_work_dir() : test_work_dir() / case_name);
}

TestFolder make_folder_at(const fs::path& root)
{
    TestFolder folder;
    folder.root = fs::absolute(root);
    folder.program = folder.root / "program";
    folder.audio = folder.root / "audio";
    fs::remove_all(folder.root);
    fs::create_directories(folder.program);
    fs::create_directories(folder.audio);
    fs::copy_file(program_exe(), folder.program / "hinarekota.exe");
    return folder;
}

void install_test_voice(const fs::path& program, const std::string& name, const std::string& left_out,
                        bool prelude_upper_verse)
{
    fs::path voice = program / ("@" + name);
    fs::create_directories(voice);
    fs::path source = test_voice_dir() / "@test";
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        std::string file = entry.path().filename().string();
        if (file == left_out) continue;
        fs::copy_file(entry.path(), voice / file);
        copied++;
    }
    ASSERT_GE(copied, 200) << "the test voice in " << source << " is incomplete";
    if (prelude_upper_verse) fs::copy_file(test_voice_dir() / "extra" / "tv_000_1.ogg", voice / "tv_000_1.ogg");
}

static std::string convert(const std::string& text, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) {
        ADD_FAILURE() << "no conversion from " << from << " to " << to;
        return text;
    }
    std::string out(text.size() * 4 + 16, '\0');
    char* in_p = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* out_p = &out[0];
    size_t out_left = out.size();
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == (size_t)-1) ADD_FAILURE() << "cannot convert " << text;
    iconv_close(cd);
    out.resize(out.size() - out_left);
    return out;
}

std::string sjis(const std::string& utf8_text) { return convert(utf8_text, "CP932", "UTF-8"); }
std::string utf8(const std::string& sjis_text) { return convert(sjis_text, "UTF-8", "CP932"); }

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

void write_sjis_lines(const fs::path& path, const std::string& utf8_lines)
{
    std::string text;
    std::istringstream lines(utf8_lines);
    for (std::string line; std::getline(lines, line);) text += sjis(line) + "\r\n";
    write_file(path, text);
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> unfinished_saves(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (!name.empty() && name.back() == '~') names.push_back(name);
    }
    return names;
}

std::string windows_path(const fs::path& path)
{
    std::string p = fs::weakly_canonical(path).string();
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

std::vector<std::string> wine_environment()
{
    // Wine's own error messages go to the log of the test folder (with the program's standard
    // error), timed: a start that failed shows where the time went.
    return {"WINEDEBUG=-all,err+all,+timestamp", "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d",
            // A Japanese system, as the program's users have.
            "LC_ALL=ja_JP.UTF-8", "LANG=ja_JP.UTF-8",
            // A sound server would take the sound away from the captured ALSA device.
            "XDG_RUNTIME_DIR=", "PULSE_SERVER="};
}

// Wine's start of a process now and then fails before the program runs: it finds the page it
// shares with the wineserver taken ("failed to map the shared user data"). It says so at once,
// within the first second, and the process ends; such a start is made again, with a fresh log.
static bool start_failed(const TestFolder& folder, Program& program)
{
    const fs::path log = folder.root / "wine.log";
    bool failed = false;
    wait_until([&] { return failed = read_file(log).find("failed to map the shared user data") != std::string::npos; },
               1.0);
    if (!failed) return false;
    wait_for_exit(program, 10);
    fs::rename(log, folder.root / ("wine-failed-start-" + std::to_string(program.pid) + ".log"));
    return true;
}

Program start_program(const TestFolder& folder, const std::string& exe)
{
    // The ALSA file plugin writes what the program plays into a WAV file and passes it on to a
    // JACK client, which takes it at the pace of a real device (see scripts/wine-desktop.sh),
    // or, without a JACK server, to the null device, which takes everything at once. With
    // truncate off, every opening of the device starts a new file: capture.wav, then
    // capture.wav.0001, capture.wav.0002, ...
    fs::path conf = folder.audio / "asound.conf";
    if (!fs::exists(conf)) {
        bool jack = getenv("JACK_DEFAULT_SERVER") != nullptr;
        write_file(conf, "pcm.!default {\n  type file\n  slave.pcm \"" + std::string(jack ? "plug:e2e_sink" : "null") +
                             "\"\n  file \"" + (folder.audio / "capture.wav").string() +
                             "\"\n  format \"wav\"\n  truncate false\n}\n"
                             "pcm.e2e_sink {\n  type jack\n  playback_ports { 0 system:playback_1 }\n}\n");
    }
    // The first program of a fresh Wine session starts the session's desktop process and waits
    // 10 s for it; on a busy machine that can take longer, and a program started before it is up
    // gets no display driver and can make no window at all (Wine logs "no driver could be
    // loaded"). The tests are about the program, not Wine's start: they let the desktop come up.
    EXPECT_TRUE(wait_until(wine_desktop_ready, DESKTOP_WAIT)) << "Wine's desktop did not come up";
    std::vector<std::string> env = wine_environment();
    env.push_back("ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:" + conf.string());
    Program program;
    for (int start = 0; start < 3; start++) {
        program.pid = start_tool({"wine", (folder.program / exe).string()}, env, (folder.root / "wine.log").string());
        EXPECT_GT(program.pid, 0) << "cannot start wine";
        if (program.pid <= 0) return program;
        g_started.push_back(program.pid);
        if (!start_failed(folder, program)) break;
        program = Program();
    }
    return program;
}

// Collects the process if it has ended.
static bool reap(Program& program, bool block)
{
    if (program.exit_code != -1) return true;
    if (program.pid <= 0) return true;
    int status = 0;
    pid_t r = waitpid(program.pid, &status, block ? 0 : WNOHANG);
    if (r == 0) return false;
    if (r < 0) {
        program.exit_code = -2;
        return true;
    }
    program.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    return true;
}

bool wait_for_exit(Program& program, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!reap(program, false)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool is_running(Program& program) { return !reap(program, false); }

void end_wine_session()
{
    run_tool({"wineserver", "-k"}, wine_environment());
    run_tool({"wineserver", "-w"}, wine_environment());
    // A Wine process that outlives its server is killed outright.
    for (int pid : g_started) {
        Program program;
        program.pid = pid;
        if (!wait_for_exit(program, 10)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    g_started.clear();
}
