// The export of whole shuffled games into numbered WAV files, run on a worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/export_running.h"
#include "platform/platform.h"

// What the export dialog hands the worker.
struct ExportSettings {
    char output_folder[PATH_SIZE] = "";
    char subfolder[65] = "HZNK";
    int32_t games = 1;
    int32_t pause_before = 300;  // milliseconds of silence at the start of each file
    int32_t pause_after = 300;   // and at its end
};

extern ExportSettings g_export_settings;
// Set to 1 by the stop confirmation; the worker looks between files.
extern std::atomic<int> g_export_cancel;
// The export dialog, whose title shows the progress (null: not shown).
extern WindowHandle g_export_dialog;

// Called on the worker each time the progress title names the next file, with its number
// counted over all games (1, 2, ...); null in the program. Tests press stop through it at a
// known file.
extern void (*g_export_progress_hook)(int64_t counter);

// Writes g_export_settings.games games of the active set, each a fresh shuffle, into the folders
// "<output folder>\<subfolder>_000", _001, ...: 1 when every file was written, 0 on failure or
// cancel. Runs on the export worker; g_export_running is true for its whole duration. Before
// starting the worker, the window's thread ends the reading under way (end_reading_for_export)
// and sets g_export_running, so that nothing there prepares or plays a clip meanwhile. Every
// return leaves both clip buffers freed and no file open; a file whose writing failed is
// deleted, a file finished before a cancel is kept.
int export_readings();
// Writes the playable bytes of a half's buffer: from its start offset to its length, or from its
// first byte when the start lies beyond the length. Nothing to write counts as success; false
// when a write fails or the buffer is absent.
bool write_clip_range(FILE* file, ClipHalf half);
