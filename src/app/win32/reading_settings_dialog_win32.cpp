// The 読み上げの設定 window (template 114) on Windows. An up-down control reports a press as a
// change of its position (UDN_DELTAPOS); the window's rules move the value in the edit beside it
// instead, and the control's own position is left alone. The window's record comes with its
// opening and is kept with the window.
#include <windows.h>

#include <commctrl.h>

#include "app/win32/dialogs_win32.h"
#include "dialogs/reading_settings_dialog.h"
#include "platform/window.h"
#include "resources/resource.h"

static_assert(IDC_SETTING_VALUE_0 == READING_SETTINGS_FIRST_VALUE, "the template and the rules name the same edits");
static_assert(IDC_SETTING_SPIN_0 == READING_SETTINGS_FIRST_SPIN, "the template and the rules name the same up-downs");
static_assert(IDC_SETTING_TRY == READING_SETTINGS_TRY, "the template and the rules name the same button");

static INT_PTR CALLBACK reading_settings_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    return guarded([&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: {
            auto data = (ReadingSettingsDialogData*)lparam;
            SetWindowLongPtrW(dialog, GWLP_USERDATA, (LONG_PTR)data);
            // The up arrow steps up: a range that rises upward (the controls' own runs downward).
            for (int i = 0; i < READING_SETTINGS_ROWS; i++)
                SendDlgItemMessageW(dialog, READING_SETTINGS_FIRST_SPIN + i, UDM_SETRANGE32, 0, 100);
            reading_settings_init(dialog, data);
            return TRUE;
        }
        case WM_COMMAND: {
            auto data = (const ReadingSettingsDialogData*)GetWindowLongPtrW(dialog, GWLP_USERDATA);
            if (data) reading_settings_command(dialog, *data, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        }
        case WM_NOTIFY: {
            auto change = (const NMUPDOWN*)lparam;
            if (change->hdr.code != UDN_DELTAPOS) return FALSE;
            reading_settings_spin(dialog, (int)change->hdr.idFrom, change->iDelta);
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        }
        return FALSE;
    });
}

void run_reading_settings_dialog()
{
    ReadingSettingsDialogData data;
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(IDD_READING_SETTINGS), (HWND)main_window(),
                    reading_settings_procedure, (LPARAM)&data);
}
