// The windows of the menu commands on Windows. Each runs its dialog from its template, modal and
// owned by the main window, and returns when the dialog closes. Their procedures only turn
// messages and controls into calls of the window's rules in the program's core.
#pragma once

#include <windows.h>

#include "base/fatal_error.h"
#include "platform/platform.h"

// The program's instance, which holds the dialog templates.
HINSTANCE program_instance();

void run_move_dialog();        // 1002 "早送り/巻戻し(&G)"
void run_export_dialog();      // 1003 "WAVファイルに出力(&W)"
void run_kimariji_dialog();    // 1004, reading by kimariji
void run_version_dialog();     // 1007 "バージョン情報(&V)"
void run_audio_check_dialog(); // 2001 "チェック(&C)"

// Runs a dialog procedure's handler; whatever escapes it (running out of memory, say) leaves the
// program unable to go on, as in the main window.
template <typename Handler>
INT_PTR guarded(Handler handler)
{
    try {
        return handler();
    } catch (...) {
        fatal_error("エラー:原因不明", nullptr);
    }
}

// Runs a modal dialog, owned by the main window, whose procedure only hands its opening and its
// commands (control id, notification code) to the window's rules.
void run_plain_dialog(int template_id, void (*init)(WindowHandle), void (*command)(WindowHandle, int, int));
