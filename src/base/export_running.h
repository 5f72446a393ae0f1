// Whether an export runs (on its worker thread).
#pragma once

#include <atomic>

// True while an export runs (on its worker, from a snapshot of its own): the window refuses what a
// player cannot do behind the export's modal window (a step, a preview, the adjustment windows'
// input, the editors' OK), and the reading waits for the order the export leaves.
extern std::atomic<bool> g_export_running;
