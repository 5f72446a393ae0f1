// The card set editor (template 111) on Windows: a modeless window owned by the main window, whose
// procedure hands its opening, its commands and its end to the editor's rules.
#include "app/win32/dialogs_win32.h"
#include "dialogs/card_set_dialog.h"
#include "platform/window.h"
#include "resources/resource.h"

static INT_PTR CALLBACK set_editor_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return guarded([&] {
            set_editor_init(dialog);
            return (INT_PTR)TRUE;
        });
    case WM_COMMAND:
        return guarded([&] {
            set_editor_command(dialog, LOWORD(wparam), HIWORD(wparam));
            // A new set is named at once: the caret waits in its title, the title selected.
            if (LOWORD(wparam) == IDC_SET_ADD && HIWORD(wparam) == BN_CLICKED && g_set_editor == dialog)
                PostMessageW(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, IDC_SET_TITLE), TRUE);
            return (INT_PTR)TRUE;
        });
    case WM_CLOSE:
        // The close box throws the changes away, as Cancel does.
        return guarded([&] {
            set_editor_command(dialog, IDCANCEL, BN_CLICKED);
            return (INT_PTR)TRUE;
        });
    case WM_DESTROY:
        return guarded([&] {
            set_editor_destroyed(dialog);
            return (INT_PTR)FALSE;
        });
    }
    return FALSE;
}

void open_set_editor()
{
    if (raise_open_set_editor()) return;
    HWND dialog = CreateDialogParamW(program_instance(), MAKEINTRESOURCEW(IDD_SET_EDITOR), (HWND)main_window(),
                                     set_editor_procedure, 0);
    if (dialog) ShowWindow(dialog, SW_SHOW);
}
