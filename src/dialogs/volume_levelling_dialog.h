// The rules of the volume levelling window (template 113), opened by 読手 › 音量をそろえる: it
// measures the current voice's recordings on a worker thread from the moment it opens, shows the
// count, and can be stopped, which changes nothing. At the end it puts the new values in the
// working volume table (they take effect at once, and an open volume window shows them), shows
// the report and asks whether to save them to the voice's volume file.
#pragma once

#include "base/worker.h"
#include "platform/window_handle.h"

enum {
    LEVELLING_CLOSE = 2,        // "中止" while measuring, "閉じる" afterwards; also Esc and the close box
    LEVELLING_PROGRESS = 1501,  // static text: the count measured
    LEVELLING_INFO = 1502,      // multi-line edit: one entry per measured file
    LEVELLING_RESULT = 1503,    // multi-line edit: the files skipped, the target, the extremes, the spread
};

// Starts the measurement of the current voice (the window's opening). While an export runs the
// window closes at once: the command is not available then.
void volume_levelling_dialog_init(WindowHandle dialog);
// A command of the window: the button, Esc or the close box stops a run under way (the window
// closes when the worker has stopped) or closes the window after the end.
void volume_levelling_dialog_command(WindowHandle dialog, int id, int notification);
// The worker's notice (the refresh message it posts): shows the count or, once the worker has
// ended, finishes the run. A notice with no worker is ignored.
void volume_levelling_dialog_refresh(WindowHandle dialog);

// Whether a worker started by the window has not yet been taken back by its end notice.
bool levelling_worker_present();
// The record of the window's worker: its count is the clips measured (tests hold a run at a known
// clip through it).
Worker& levelling_worker();
