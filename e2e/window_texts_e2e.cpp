// The harness's reading of the desktop's windows when Wine fails to start the helper: a start
// that died before the helper ran (its shared page taken) is made again; any other failure counts.
// A stand-in for wine, first in PATH, fails as told and then prints one window.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "program_under_wine.h"
#include "window_texts.h"

namespace {

struct Case {
    const char* name;
    const char* first_errors;  // what the stand-in's failed starts print
    int failed_starts;         // how many starts fail before one prints the window
    int starts;                // the starts made
    bool found;                // whether the window is read
};

const Case CASES[] = {
    {"one start whose shared page was taken", "wine: failed to map the shared user data: c0000018", 1, 2, true},
    {"two such starts", "wine: failed to map the shared user data: c0000018", 2, 3, true},
    {"such starts every time: three made", "wine: failed to map the shared user data: c0000018", 5, 3, false},
    {"another failure is not made again", "wine: could not load kernel32.dll", 1, 1, false},
};

}  // namespace

TEST(WindowTexts, AWineStartThatDiedBeforeTheHelperRanIsMadeAgain)
{
    const fs::path dir = test_work_dir();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const fs::path count = dir / "starts";
        fs::remove(count);
        write_file(dir / "wine", "#!/bin/sh\n"
                                 "n=$(($(cat '" + count.string() + "' 2>/dev/null || echo 0) + 1))\n"
                                 "echo $n > '" + count.string() + "'\n"
                                 "if [ $n -le " + std::to_string(c.failed_starts) + " ]; then\n"
                                 "  echo 'err:virtual:virtual_alloc_first_teb " + c.first_errors + "' >&2; exit 1\n"
                                 "fi\n"
                                 "printf 'window\\t#32770\\tstand-in\\r\\n'\n");
        chmod((dir / "wine").c_str(), 0755);

        std::vector<WindowTexts> windows;
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            windows = desktop_windows();
        }
        EXPECT_EQ(std::stoi(read_file(count)), c.starts);
        EXPECT_EQ(windows.size() == 1 && windows[0].caption == "stand-in", c.found);
        EXPECT_EQ(failures.size() == 0, c.found) << "the failure of the last start is the test's";
    }
    setenv("PATH", path.c_str(), 1);
    if (!HasFailure()) fs::remove_all(dir);
}
