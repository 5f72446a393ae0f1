// The program under test: a folder of its own per test, with a copy of hinarekota.exe, the test
// voice and the user's files, and the program started in it under Wine with its sound captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Where things are, from the environment that scripts/e2e-test.sh sets up:
//   HINAREKOTA_EXE         the Windows program
//   HINAREKOTA_TEST_VOICE  the generated test voice (its @test folder and extra/tv_000_1.ogg)
//   HINAREKOTA_E2E_WORK    a folder for the tests' program folders
//   WINEPREFIX, DISPLAY    the Wine prefix and the X server to run in
//   JACK_DEFAULT_SERVER    the JACK server that takes the sound in real time (without one the
//                          sound goes to ALSA's null device, which takes it at once)
// A missing variable fails the test that asks.
fs::path program_exe();
fs::path test_voice_dir();
fs::path e2e_work_dir();

// The folders of one test, made fresh below HINAREKOTA_E2E_WORK in a folder named after the
// running test (and in a subfolder `case_name` of it, for a test of several cases):
// `program` holds the executable and whatever the test puts beside it (and nothing else, since
// the program lists that folder in its error log); `audio` holds the sound system's settings
// and the captured sound; `root` holds both and wine.log, with Wine's own error messages and
// what the program wrote to its standard error.
struct TestFolder {
    fs::path root;
    fs::path program;
    fs::path audio;
};
TestFolder make_test_folder(const std::string& case_name = "");
// The same at a root of the caller's choice (for a program outside the tests).
TestFolder make_folder_at(const fs::path& root);
// The folder of the running test, which holds the folders of all its cases.
fs::path test_work_dir();

// Copies the test voice into program/@<name>, leaving out the clip file named `left_out` when
// one is given; with `prelude_upper_verse` the prelude's upper verse is added.
void install_test_voice(const fs::path& program, const std::string& name = "test",
                        const std::string& left_out = "", bool prelude_upper_verse = false);

// Text as the program's files hold it: UTF-8 in, Shift-JIS out (and back).
std::string sjis(const std::string& utf8);
std::string utf8(const std::string& sjis);
// A Shift-JIS file from UTF-8 lines, each ended by CR LF (config.txt as a user writes it).
void write_sjis_lines(const fs::path& path, const std::string& utf8_lines);
void write_file(const fs::path& path, const std::string& bytes);
// The file's bytes; empty when it does not exist.
std::string read_file(const fs::path& path);
// The names of the files under the folder whose names end in '~': the new files of a save, which
// a save must never leave behind.
std::vector<std::string> unfinished_saves(const fs::path& folder);
// The Windows path of a Linux path as the program sees it under Wine (Z:\...).
std::string windows_path(const fs::path& path);

// A run of hinarekota.exe under Wine.
struct Program {
    int pid = -1;
    int exit_code = -1;  // set once the process has ended; -2 when it was killed
};

// Starts program/hinarekota.exe under Wine on the test's display, with the default sound device
// captured into audio/capture.wav (one file per opening of the device, see audio_capture.h),
// once the Wine session's desktop is up (the test fails when it does not come up).
// `exe` names another program put into program/ by the caller.
Program start_program(const TestFolder& folder, const std::string& exe = "hinarekota.exe");
// Waits up to `seconds` for the process to end; true when it has ended (exit_code is set).
bool wait_for_exit(Program& program, double seconds);
// True while the process runs.
bool is_running(Program& program);
// Ends every Wine process of the prefix (the wineserver with them) and collects the programs
// started by this test. Runs at the end of every test, so that no instance outlives it.
void end_wine_session();
// The environment of a Wine process started by the tests (added to the test's own).
std::vector<std::string> wine_environment();
