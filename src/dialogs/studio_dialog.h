// The rules of the studio window (template 116), opened by 読手 › 録音(&R)...: a reader records
// the verses of a voice one by one from the default wave input, or brings in a folder of WAV
// files, and the program writes them as the voice's recordings.
//
// The window is modal; the reading is stopped while it is open. The list shows the 202 verses,
// each recorded or missing; the chosen verse's text is shown large, for the reader to read from.
// 録音 (or the space bar) starts a take and becomes 停止; while it records, the time and the peak
// level are shown, with a warning once it clips; it stops by itself at a minute. A stopped take
// can be heard as the program will read it (試聴), written (採用) or thrown away (やり直す); only
// 採用 touches the voice, and the list then moves on to the next missing verse. 取り込み brings
// in a folder of WAV files on a worker thread, with its progress and 中止, and reports every file
// it left out. When a new voice holds every verse it becomes a voice of the menu, and the window
// offers the audio check.
#pragma once

#include <string>

#include "platform/window_handle.h"

enum {
    STUDIO_CLOSE = 2,        // "閉じる", Esc and the close box
    STUDIO_VOICE = 1701,     // drop-down list: the voices and the voices being made
    STUDIO_NEW_NAME = 1702,  // edit: the name of a new voice
    STUDIO_NEW = 1703,       // "新しい読手": makes the voice of that name
    STUDIO_FORMAT = 1704,    // static: the voice's recording format
    STUDIO_VERSES = 1705,    // list box: the 202 verses, each recorded or missing
    STUDIO_POEM = 1706,      // static, large: the chosen verse's text
    STUDIO_RECORD = 1707,    // "録音" while idle, "停止" while recording
    STUDIO_TIME = 1708,      // static: the take's length
    STUDIO_LEVEL = 1709,     // static: the level meter's figure, beside it
    STUDIO_WARNING = 1710,   // static: "音が割れています" once a take clipped
    STUDIO_PREVIEW = 1711,   // "試聴"
    STUDIO_ACCEPT = 1712,    // "採用"
    STUDIO_RETRY = 1713,     // "やり直す"
    STUDIO_IMPORT = 1714,    // "取り込み..." while idle, "中止" while an import runs
    STUDIO_PROGRESS = 1715,  // static: the import's progress
    STUDIO_REPORT = 1716,    // multi-line edit: the import's report
    STUDIO_METER = 1717,     // progress bar: the level meter, one step a decibel from -60 dBFS
    STUDIO_METER_FLOOR_DBFS = -60,  // the level at the meter's empty end (its full end is 0 dBFS)
    // How often the window's timer calls studio_dialog_tick, in milliseconds: the meter shows
    // twenty levels a second, and the input is taken long before its buffers fill.
    STUDIO_TICK_MS = 50,
    // Bytes of a new voice's name (the window limits its characters, which may take two bytes).
    STUDIO_NAME_LIMIT = 64,
};

// What the level meter shows for a peak level in dBFS: the bar's position (0 at
// STUDIO_METER_FLOOR_DBFS and below, -STUDIO_METER_FLOOR_DBFS at 0 dBFS) and the figure beside it
// ("-6.0 dBFS"; "-∞ dBFS" for silence).
struct LevelMeter {
    int position;
    std::string figure;
};
LevelMeter level_meter(double dbfs);

// Stops the reading and fills the window: the voices (the active one chosen), its verses, the
// first missing one chosen.
void studio_dialog_init(WindowHandle dialog);
// A command of the window (control id and notification code).
void studio_dialog_command(WindowHandle dialog, int id, int notification);
// The window's timer: takes what the input recorded, shows the time and the level, stops a take
// at a minute.
void studio_dialog_tick(WindowHandle dialog);
// The import worker's notice (the refresh message it posts): its progress, or its end.
void studio_dialog_refresh(WindowHandle dialog);
// Whether the window is recording a take (the space bar then stops it).
bool studio_recording();
// Whether an import started from the window has not yet been taken back by its end notice.
bool studio_import_present();
// Closes down a window that was not closed by its own rules (tests): the input is stopped, an
// import is cancelled and waited for.
void reset_studio();
