// The harness's own search for windows, on the display the program runs on: windows of other
// programs opening and closing meanwhile must not hide a window that is there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "run_tool.h"
#include "x11_desktop.h"

// Small windows opened and closed one after another for a few seconds, as boxes and countdown
// windows come and go while a test looks for the program's windows. One window in ten or so that
// closes during a search made xdotool's search die and print nothing.
TEST(Desktop, AWindowIsFoundWhileOtherWindowsOpenAndClose)
{
    const std::string title = "harness search keeper";
    int keeper = start_tool({"xmessage", "-title", title, "stays open"}, {}, "/dev/null");
    ASSERT_GT(keeper, 0);
    std::string kept = wait_for_window(exact_name(title), 10);
    ASSERT_NE(kept, "");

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
