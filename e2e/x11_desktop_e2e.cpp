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
    // run found no window to keep.
    std::filesystem::create_directories(test_work_dir());
    std::string keeper_log = (test_work_dir() / "keeper.log").string();
    int keeper = start_tool({"xmessage", "-title", title, "stays open"}, {}, keeper_log);
    ASSERT_GT(keeper, 0);
    std::string kept = wait_for_window(exact_name(title), 30);
    if (kept.empty()) {
        std::string found;
        for (const std::string& id : visible_windows(exact_name(title))) found += " " + id;
        std::string all;
        for (const std::string& id : visible_windows(".*")) all += " " + id;
        int status = 0;
        bool ended = waitpid(keeper, &status, WNOHANG) == keeper;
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
    int searches = 0, missed = 0, status = 0;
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
