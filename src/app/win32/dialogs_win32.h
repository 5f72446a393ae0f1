// The windows of the menu commands on Windows. Each runs its dialog from its template, owned by
// the main window: the modal ones return when the dialog closes, the modeless ones (the card set
// editor, the adjustment windows) at once. Their procedures only turn messages and controls into
// calls of the window's rules in the program's core.
#pragma once

#include <cstdint>

#include <windows.h>

#include "base/fatal_error.h"
#include "platform/win32_messages.h"
#include "platform/window_handle.h"

// The program's instance, which holds the dialog templates.
HINSTANCE program_instance();

void run_move_dialog();        // 1002 "早送り/巻戻し(&G)"
void run_export_dialog();      // 1003 "WAVファイルに出力(&W)"
void run_kimariji_dialog();    // 1004, reading by kimariji
void run_version_dialog();     // 1007 "バージョン情報(&V)"
// 2001 "チェック(&C)", or the studio's check of a new voice: `voice` (index) is chosen first, -1
// for the active one.
void run_audio_check_dialog(int32_t voice);
// 1008 "音量調整(&A)", 1009 "音程調整(&P)", 1010 "速さ調整(&S)", by AdjustmentKind.
void open_adjustment_window(int kind);
void open_set_editor();        // 2051 "追加/削除(&S)"
void run_karafuda_dialog();    // 1015 空札 › "枚数を指定(&N)..."
void run_volume_levelling_dialog(); // 1018 "音量をそろえる(&L)"
void run_reading_settings_dialog(); // 1019 "読み上げの設定(&T)..."
void open_history_window();         // 1022 "読んだ札(&H)"
void run_studio_dialog();           // 1024 "録音(&R)..."
void open_remaining_window();       // 1026 "残り札(&N)"

// Hands a message meant for an open modeless window (or one of its controls) to its dialog
// keys (Tab, Enter, Esc); true when it was taken.
bool modeless_dialog_message(MSG* message);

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

// The rules of a window with a record of its inputs and outputs, each given the record.
struct PlainDialogRules {
    void (*init)(WindowHandle dialog, void* data);
    void (*command)(WindowHandle dialog, void* data, int id, int notification);
    void (*refresh)(WindowHandle dialog, void* data);  // the refresh message (WM_REFRESH); null: none
};
// Runs a modal dialog, owned by the main window (or by `owner`), whose procedure keeps `data` (the
// record the caller filled and reads when this returns) from its opening and only hands its
// opening, its commands (control id, notification code) and its refresh message to the rules.
void run_plain_dialog(int template_id, const PlainDialogRules& rules, void* data, HWND owner = nullptr);
// The same for a window without a record.
void run_plain_dialog(int template_id, void (*init)(WindowHandle), void (*command)(WindowHandle, int, int),
                      void (*refresh)(WindowHandle) = nullptr, HWND owner = nullptr);

// The studio window while it is open (null otherwise). A window the studio opens (the audio check
// of a voice it completed) belongs to it: closing that window must not give the main window back
// while the studio is still up.
extern HWND g_studio_window;
