// The 残り札 window (template 117) on Windows: a modeless window owned by the main window, whose
// procedure hands its opening, its refresh (sent with every title the reading shows) and its end
// to the window's rules; its close box and Esc close it.
#include "app/win32/dialogs_win32.h"
#include "dialogs/remaining_dialog.h"
#include "platform/window.h"
#include "resources/resource.h"

static_assert(IDC_REMAINING_TEXT == REMAINING_TEXT, "the template and the rules name the same edit");

static INT_PTR CALLBACK remaining_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    return guarded([&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: {
            remaining_window_init(dialog);
            // The list opens at its top with nothing selected (the dialog manager would select it
            // all with the focus).
            HWND text = GetDlgItem(dialog, IDC_REMAINING_TEXT);
            SetFocus(text);
            SendMessageW(text, EM_SETSEL, 0, 0);
            return FALSE;
        }
        case WM_REFRESH:
            refresh_remaining_window();
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDCANCEL) DestroyWindow(dialog);
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            remaining_window_destroyed(dialog);
            return FALSE;
        }
        return FALSE;
    });
}

void open_remaining_window()
{
    if (raise_open_remaining_window()) return;
    HWND dialog = CreateDialogParamW(program_instance(), MAKEINTRESOURCEW(IDD_REMAINING), (HWND)main_window(),
                                     remaining_procedure, 0);
    if (dialog) ShowWindow(dialog, SW_SHOW);
}
