// The export of whole shuffled games into numbered WAV files, run on a worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "base/worker.h"
#include "cards/card_table.h"
#include "platform/window_handle.h"
#include "settings/adjustments.h"

// What the export dialog hands the worker.
struct ExportSettings {
    char output_folder[PATH_SIZE] = "";
    char subfolder[65] = "HZNK";
    int32_t games = 1;
    int32_t pause_before = 300;  // milliseconds of silence at the start of each file
    int32_t pause_after = 300;   // and at its end
};

extern ExportSettings g_export_settings;
// The export dialog, whose title shows the progress (null: not shown).
extern WindowHandle g_export_dialog;

// What an export works from, taken on the window's thread as it starts: the worker reads nothing
// else of the program (but its paths, which never change).
struct ExportSnapshot {
    ExportSettings export_settings;
    Settings settings;
    Voice voice;
    int32_t chosen[CARD_COUNT + 1] = {};  // the cards the player chose, without the karafuda
    int32_t karafuda = 0;                 // how many karafuda each game draws from its shuffle
    AdjustmentTable tables[ADJUSTMENT_KINDS];
    WindowHandle dialog = nullptr;  // the export window, whose title shows the progress
};
// The program's state as the export starts (g_export_settings, the cards, voice, settings and
// tables).
ExportSnapshot take_export_snapshot();

// How an export ended, for the window's thread.
struct ExportOutcome {
    int result = 0;              // 1 when every file was written, 0 on failure or cancel
    bool decode_failed = false;  // a recording could not be decoded (the player is told)
    std::vector<int32_t> order;  // the shuffle of the last game begun; empty when none began
    bool order_not_saved = false;  // a game's shuffle could not be written to yomilist.txt
};

// Writes the snapshot's games of its cards, each a fresh shuffle written to yomilist.txt (with
// yominum.txt at 0), into the folders "<output folder>\<subfolder>_000", _001, ... Runs on the
// export worker, with clips of its own; the export holds the reading meanwhile (HOLD_EXPORT, set
// and cleared on the window's thread). Every return leaves
// no file open; a file whose writing failed is deleted, a file finished before a cancel is kept.
// The worker record takes the progress: its count is the number of the file begun, counted over
// all games (1, 2, ...), its total the files of all games; a stop asked in it takes effect between
// files. The progress goes to the snapshot's window too: posted as its refresh message from the
// worker (show_export_progress shows it), set at once on the window's thread.
ExportOutcome run_export(const ExportSnapshot& snapshot, Worker* worker);
// On the window's thread after the worker: when a game was begun, the reading takes the order of
// the last one, from its start, as after a shuffle (its clips prepared anew; the player is told
// once when yomilist.txt could not take it); when none was, the game being read stays as it was.
// A recording that could not be decoded is reported (report_decode_failure).
void finish_export(const ExportOutcome& outcome);
// An export run at once on the calling thread, from the program's state: the snapshot, the run,
// its end. Its result.
int export_readings();
// Shows the progress of the export the record runs in the window's title ("出力中...n/total"),
// once a file has been begun.
void show_export_progress(WindowHandle dialog, Worker* worker);
// Writes the playable bytes of a buffer: from its start offset to its length, or from its first
// byte when the start lies beyond the length. Nothing to write counts as success; false when a
// write fails or the buffer is absent.
bool write_clip_range(FILE* file, const ClipBuffer& buffer);
