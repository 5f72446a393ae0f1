// The worker helper. Threads: start_worker, join_worker and progress_shown run on the window's
// thread; the body, count_done and post_progress on the worker.
#include "base/worker.h"
#include "platform/window.h"
#include "platform/window_handle.h"

#include <chrono>
#include <new>
#include <system_error>
#include <utility>

bool start_worker(Worker* worker, WindowHandle window, std::function<void()> body)
{
    // Cleared before the thread exists: a stop left from the previous run must not reach this one.
    worker->window = window;
    worker->cancel = false;
    worker->count = 0;
    worker->total = 0;
    worker->finished = false;
    worker->notice_pending = false;
    try {
        worker->thread = new std::thread([worker, window, body = std::move(body)] {
            body();
            worker->finished = true;
            post_refresh(window);
        });
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool worker_present(const Worker& worker) { return worker.thread != nullptr; }

bool worker_finished(const Worker& worker) { return worker.thread && worker.finished; }

void join_worker(Worker* worker)
{
    if (!worker->thread) return;
    worker->thread->join();
    delete worker->thread;
    worker->thread = nullptr;
}

void count_done(Worker* worker, int64_t count)
{
    worker->count = count;
    while (count > worker->hold_after.load(std::memory_order_relaxed))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void post_progress(Worker* worker, WindowHandle window)
{
    if (!worker->notice_pending.exchange(true)) post_refresh(window);
}

void progress_shown(Worker* worker) { worker->notice_pending = false; }
