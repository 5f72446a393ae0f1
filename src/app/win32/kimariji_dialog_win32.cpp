// The read-by-kimariji window (template 105) on Windows.
#include "app/win32/dialogs_win32.h"
#include "dialogs/kimariji_dialog.h"
#include "platform/window.h"
#include "resources/resource.h"

static INT_PTR CALLBACK kimariji_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // The focus goes to the text, with the caret after the cards in play, so that the player
        // types at once.
        return guarded([&] {
            kimariji_dialog_init(dialog);
            SetFocus(GetDlgItem(dialog, IDC_KIMARIJI_TEXT));
            return (INT_PTR)FALSE;
        });
    case WM_COMMAND:
        return guarded([&] {
            kimariji_dialog_command(dialog, LOWORD(wparam), HIWORD(wparam));
            // After Clear the caret waits in the empty text, not on the button.
            if (LOWORD(wparam) == IDC_KIMARIJI_CLEAR)
                PostMessageW(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, IDC_KIMARIJI_TEXT), TRUE);
            return (INT_PTR)TRUE;
        });
    }
    return FALSE;
}

void run_kimariji_dialog()
{
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(IDD_KIMARIJI), (HWND)main_window(), kimariji_dialog_procedure,
                    0);
}
