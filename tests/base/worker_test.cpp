// The worker helper on its own: a record used for a second run starts clear of the first, the end
// notice comes only once the run has finished, and progress notices do not pile up. The windows'
// tests run whole exports, levellings and imports through it; these are the faults they would
// pass over.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "base/worker.h"
#include "platform/headless/reset.h"
#include "platform/headless/window.h"
#include "platform/window.h"
#include "platform/window_handle.h"

namespace {

const WindowHandle WINDOW = (WindowHandle)0x120;

// Takes the posted notices until the end notice (true), as the window's message loop would: each
// notice for the window counts as the end only when the worker has finished by then.
bool wait_for_end_notice(const Worker& worker)
{
    for (int i = 0; i < 6000; i++) {
        for (WindowHandle window : headless_take_posted_refreshes()) {
            EXPECT_EQ(window, WINDOW);
            if (worker_finished(worker)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

// Seen: a stop confirmed as the previous export ended stopped the next one before its first file.
TEST(Worker, ASecondRunStartsWithNoStopNoCountAndNoEnd)
{
    headless_reset();
    Worker worker;
    ASSERT_TRUE(start_worker(&worker, WINDOW, [&worker] { count_done(&worker, 7); }));
    ASSERT_TRUE(wait_for_end_notice(worker));
    worker.cancel = true;  // the stop asked too late for that run
    join_worker(&worker);
    EXPECT_FALSE(worker_present(worker));
    EXPECT_EQ(worker.count, 7);

    bool cancel_seen = true, finished_seen = true;
    int64_t count_seen = -1;
    ASSERT_TRUE(start_worker(&worker, WINDOW, [&] {
        cancel_seen = worker.cancel;
        count_seen = worker.count;
        finished_seen = worker.finished;
    }));
    EXPECT_TRUE(worker_present(worker));
    ASSERT_TRUE(wait_for_end_notice(worker));
    join_worker(&worker);
    EXPECT_FALSE(cancel_seen);
    EXPECT_EQ(count_seen, 0);
    EXPECT_FALSE(finished_seen);
    join_worker(&worker);  // nothing left to wait for
}

// The worker held at its second item: its first notice has come, and it is not taken for the end.
TEST(Worker, ANoticeBeforeTheEndIsNotTheEnd)
{
    headless_reset();
    Worker worker;
    worker.hold_after = 1;
    ASSERT_TRUE(start_worker(&worker, WINDOW, [&worker] {
        for (int64_t n = 1; n <= 3; n++) {
            count_done(&worker, n);
            post_refresh(WINDOW);
        }
    }));
    for (int i = 0; i < 6000 && worker.count < 2; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(worker.count, 2);
    EXPECT_EQ(headless_take_posted_refreshes(), std::vector<WindowHandle>{WINDOW});
    EXPECT_FALSE(worker_finished(worker));
    worker.hold_after = INT64_MAX;
    ASSERT_TRUE(wait_for_end_notice(worker));
    join_worker(&worker);
    EXPECT_EQ(worker.count, 3);
}

TEST(Worker, AProgressNoticeIsPostedAgainOnlyOnceTheLastWasShown)
{
    headless_reset();
    Worker worker;
    post_progress(&worker, WINDOW);
    post_progress(&worker, WINDOW);
    EXPECT_EQ(headless_take_posted_refreshes(), std::vector<WindowHandle>{WINDOW});
    progress_shown(&worker);
    post_progress(&worker, WINDOW);
    EXPECT_EQ(headless_take_posted_refreshes(), std::vector<WindowHandle>{WINDOW});
}
