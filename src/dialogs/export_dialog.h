// The rules of the WAV export window (template 110) and its worker thread. The player chooses the
// output folder with the folder browser, names the subfolder and gives the number of games and
// the two pauses; 開始 starts the export on a worker thread and becomes 中止, which asks before
// stopping it; the worker's end notice turns the window back and tells the result. The window
// cannot be closed while the worker runs.
#pragma once

#include "base/worker.h"
#include "platform/window_handle.h"

enum {
    EXPORT_START = 1,           // "開始(&O)" while idle, "中止(&C)" while an export runs
    EXPORT_CANCEL = 2,          // "ｷｬﾝｾﾙ(&C)", Esc and the close box
    EXPORT_FOLDER = 1351,       // read-only edit: the output folder, filled by the browser only
    EXPORT_BROWSE = 1352,       // "...": the folder browser
    EXPORT_SUBFOLDER = 1353,    // edit: the subfolder name, "HZNK"
    EXPORT_GAMES = 1354,        // digits: the number of games, "1"
    EXPORT_PAUSE_BEFORE = 1355, // digits: milliseconds of silence before each file's lower verse
    EXPORT_PAUSE_AFTER = 1356,  // digits: milliseconds of silence after its upper verse
    // Characters the number edits take (the window limits them too).
    EXPORT_NUMBER_LIMIT = 16,
    // Bytes of a subfolder name (the window limits its characters, which may take two bytes).
    EXPORT_SUBFOLDER_LIMIT = 64,
};

// Fills the edits with their starting texts: no folder, "HZNK", 1 game, 300 ms and 300 ms.
void export_dialog_init(WindowHandle dialog);
// A command of the window (control id and notification code): start or stop, cancel (ignored
// while an export runs), the folder browser.
void export_dialog_command(WindowHandle dialog, int id, int notification);
// The worker's notice (the refresh message it posts to the window): its progress shown in the
// title, or its end: waits for the worker, turns the window back and tells the result; true
// then. A notice with no worker is ignored.
bool export_dialog_finished(WindowHandle dialog);

// Whether an export started from the window has not yet been taken back by its end notice.
bool export_worker_present();
// The record of the window's worker: its count is the file being written (tests hold the export
// at a file through it).
Worker& export_worker();
// The folder last chosen in the browser, kept until the program ends ("" until then).
const char* last_browsed_folder();
// Forgets the last browsed folder (tests; no worker may be present).
void reset_export_dialog();
