// The main window's caption, shown from the window's thread and from an export's worker while
// the memorisation countdown ticks.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/title_countdown.h"
#include "platform/headless/headless.h"
#include "support/program_state.h"
#include "support/test_support.h"

// Seen: the countdown and the worker each composed the caption under the lock and set it after
// releasing it, so a caption composed earlier could be set after a later one and stay up for a
// second, or after the countdown had ended. Only the window's thread sets the caption, always as
// the title and countdown are when it does.
TEST(TitleCountdown, ATitleFromTheWorkerIsShownByTheWindowsThreadAsItIsThen)
{
    reset_program_state("title-countdown");
    show_main_title("A");
    EXPECT_EQ(window_title(), "A");

    std::thread([] { show_main_title("B"); }).join();
    EXPECT_EQ(window_title(), "A");
    EXPECT_EQ(headless_take_posted_refreshes(), std::vector<WindowHandle>{TEST_MAIN_WINDOW});

    set_title_countdown("暗記 14:59");
    EXPECT_EQ(window_title(), u8("暗記 14:59 B"));
    set_title_countdown("");
    EXPECT_EQ(window_title(), "B");
    // The worker's request arrives after the countdown ended: it shows what is true now.
    show_main_title_again();
    EXPECT_EQ(window_title(), "B");
}
