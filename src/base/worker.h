// A long run on a worker thread beside the windows: the export, the volume levelling and the
// studio's import. The window's thread starts it, may ask it to stop, shows its count when its
// notices arrive and takes it back after its end notice. The worker works from what it was handed
// and writes only its record's count and its own result; the window's thread reads that result
// after it has seen `finished`.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/window_handle.h"

// One run's thread and what it shares with the window's thread. A window keeps one, file-static;
// a run on the calling thread (the export run at once) passes one of its own.
struct Worker {
    // Present from start_worker until join_worker. Held by pointer and never destroyed while it
    // runs: a fatal error on the worker ends the process with it, and a joinable std::thread
    // destroyed at the end would end it as a crash instead.
    std::thread* thread = nullptr;
    WindowHandle window = nullptr;       // where the end notice goes
    std::atomic<bool> cancel{false};     // set on the window's thread; the run stops at its next item
    std::atomic<int64_t> count{0};       // the run's progress: items done, or the export's file begun
    std::atomic<int64_t> total{0};       // what the count runs to, once the run knows it
    std::atomic<bool> finished{false};   // set by the worker just before its end notice
    std::atomic<bool> notice_pending{false};  // a progress notice is posted and not yet shown
    // Tests only: the worker waits in count_done while its count is above this, so that the
    // window's thread can act while a run certainly goes on. Read relaxed: the hold paces the
    // threads without ordering their memory, so the thread sanitizer still sees every access.
    std::atomic<int64_t> hold_after{INT64_MAX};
};

// Starts body on a new thread, with the count at 0, no stop asked and no end seen; once body has
// returned, the worker sets `finished` and posts its end notice (the refresh message) to the
// window. false, and nothing started, when no thread could be had. Window's thread; no worker of
// the record may be present.
bool start_worker(Worker* worker, WindowHandle window, std::function<void()> body);
// Whether a worker was started and not yet joined.
bool worker_present(const Worker& worker);
// Whether the present worker has finished its run (its end notice is then posted or on its way).
bool worker_finished(const Worker& worker);
// Waits for the worker's thread to end and forgets it; nothing when none is present. After the
// end notice this waits only for the thread to return; before it, for the whole run.
void join_worker(Worker* worker);

// On the worker: the run's count so far (waits there while a test holds the run).
void count_done(Worker* worker, int64_t count);
// On the worker: posts a progress notice to the window unless one is still waiting to be shown. A
// run that finishes many items a second would otherwise flood the window's queue, where posted
// messages come before the player's keys and clicks.
void post_progress(Worker* worker, WindowHandle window);
// On the window's thread, as a progress notice is shown: the worker may post the next.
void progress_shown(Worker* worker);
