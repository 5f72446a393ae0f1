// The harness's own search for windows, on the display the program runs on: windows of other
// programs opening and closing meanwhile must not hide a window that is there.
#include <gtest/gtest.h>
#include <filesystem>
#include <signal.h>
#include <sys/wait.h>

#include "program_under_wine.h"
#include "run_tool.h"
#include "x11_desktop.h"

// Small windows opened and closed one after another for a few seconds, as boxes and countdown
// windows come and go while a test looks for the program's windows. One window in ten or so that
// closes during a search made xdotool's search die and print nothing.
TEST(Desktop, AWindowIsFoundWhileOtherWindowsOpenAndClose)
{
    const std::string title = "harness search keeper";
    // What xmessage says, and what the search finds when it finds no single window, say why a
    // run found no window to keep. An xmessage that could not reach the display ends at once
    // ("Can't open display"): seen now and then while the machine's other displays start and
    // stop; the keeper is then started again, since this test is about the search, not xmessage.
    std::filesystem::create_directories(test_work_dir());
    int keeper = -1, status = 0;
    std::string kept, keeper_log;
    for (int attempt = 1; attempt <= 3 && kept.empty(); attempt++) {
        keeper_log = (test_work_dir() / ("keeper-" + std::to_string(attempt) + ".log")).string();
        keeper = start_tool({"xmessage", "-title", title, "stays open"}, {}, keeper_log);
        ASSERT_GT(keeper, 0);
        bool ended = false;
        std::vector<std::string> ids;
        wait_until([&] {
            ids = visible_windows(exact_name(title));
            if (ids.size() == 1) return true;
            ended = waitpid(keeper, &status, WNOHANG) == keeper;
            return ended;
        }, 30);
        if (ids.size() == 1) kept = ids[0];
        if (kept.empty() && !ended) break;  // it runs, and is not found: that is the test's failure
    }
    if (kept.empty()) {
        std::string found;
        for (const std::string& id : visible_windows(exact_name(title))) found += " " + id;
        std::string all;
        for (const std::string& id : visible_windows(".*")) all += " " + id;
        bool ended = kill(keeper, 0) != 0;
        ADD_FAILURE() << "no single window \"" << title << "\" in 30 s: found [" << found << " ], every visible window ["
                      << all << " ], xmessage " << (ended ? "has ended" : "still runs") << "; its output in " << keeper_log;
        kill(keeper, SIGTERM);
        waitpid(keeper, &status, 0);
        return;
    }

    int churn = start_tool({"sh", "-c",
                            "for i in $(seq 1 200); do timeout 0.15 xmessage -title churn x & sleep 0.02; done; wait"},
                           {}, "/dev/null");
    ASSERT_GT(churn, 0);
    int searches = 0, missed = 0;
    std::string first_miss;
    while (waitpid(churn, &status, WNOHANG) == 0) {
        searches++;
        std::vector<std::string> found = visible_windows(exact_name(title));
        if (found == std::vector<std::string>{kept}) continue;
        if (missed++ == 0)
            for (const std::string& id : found) first_miss += " " + id;
    }
    kill(keeper, SIGTERM);
    waitpid(keeper, &status, 0);

    EXPECT_GT(searches, 50);
    EXPECT_EQ(missed, 0) << "of " << searches << " searches; the first found [" << first_miss << " ] for " << kept;
}
