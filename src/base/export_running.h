// Whether an export runs (on its worker thread).
#pragma once

#include <atomic>

// True while an export runs: nothing else may prepare clips, start a step or a preview, or change
// the adjustment tables the export reads.
extern std::atomic<bool> g_export_running;
