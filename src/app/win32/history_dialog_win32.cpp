// The 読んだ札 window (template 115) on Windows: a modeless window owned by the main window, whose
// procedure hands its opening, its refresh (sent with every title the reading shows) and its end
// to the window's rules; its close box and Esc close it.
#include "app/win32/dialogs_win32.h"
#include "dialogs/history_dialog.h"
#include "platform/window.h"
#include "resources/resource.h"

static_assert(IDC_HISTORY_TEXT == HISTORY_TEXT, "the template and the rules name the same edit");

static INT_PTR CALLBACK history_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    return guarded([&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: {
            history_window_init(dialog);
            // The list opens at its top with nothing selected (the dialog manager would select it
            // all with the focus).
            HWND text = GetDlgItem(dialog, IDC_HISTORY_TEXT);
            SetFocus(text);
            SendMessageW(text, EM_SETSEL, 0, 0);
            return FALSE;
        }
        case WM_REFRESH:
            refresh_history_window();
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDCANCEL) DestroyWindow(dialog);
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            history_window_destroyed(dialog);
            return FALSE;
        }
        return FALSE;
    });
}

void open_history_window()
{
    if (raise_open_history_window()) return;
    HWND dialog =
        CreateDialogParamW(program_instance(), MAKEINTRESOURCEW(IDD_HISTORY), (HWND)main_window(), history_procedure, 0);
    if (dialog) ShowWindow(dialog, SW_SHOW);
}
