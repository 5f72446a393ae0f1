// The WAV export window (template 110) on Windows. Modal, it keeps the main window, its menus
// and its read button out of reach while it is open, and so while an export runs.
#include "app/win32/dialogs_win32.h"
#include "base/app_paths.h"
#include "dialogs/export_dialog.h"
#include "platform/window.h"
#include "resources/resource.h"

// The edits take no more than the window's rules can: the rules still check the bytes, since a
// character may take two.
static void limit_edits(HWND dialog)
{
    SendDlgItemMessageW(dialog, IDC_EXPORT_FOLDER, EM_LIMITTEXT, PATH_SIZE - 1, 0);
    SendDlgItemMessageW(dialog, IDC_EXPORT_SUBFOLDER, EM_LIMITTEXT, EXPORT_SUBFOLDER_LIMIT, 0);
    for (int item : {IDC_EXPORT_GAMES, IDC_EXPORT_PAUSE_BEFORE, IDC_EXPORT_PAUSE_AFTER})
        SendDlgItemMessageW(dialog, item, EM_LIMITTEXT, EXPORT_NUMBER_LIMIT, 0);
}

// The stop question and the end messages belong to the main window, which the system activates
// when they close although this modal window disables it: the keyboard would then reach no window
// until the user clicks this one. The window takes the activation back.
static void take_activation_back(HWND dialog)
{
    if (IsWindow(dialog) && GetActiveWindow() != dialog) SetActiveWindow(dialog);
}

static INT_PTR CALLBACK export_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return guarded([&] {
            limit_edits(dialog);
            export_dialog_init(dialog);
            return (INT_PTR)TRUE;
        });
    case WM_COMMAND:
        return guarded([&] {
            export_dialog_command(dialog, LOWORD(wparam), HIWORD(wparam));
            if (LOWORD(wparam) == IDOK) take_activation_back(dialog);
            return (INT_PTR)TRUE;
        });
    case WM_CLOSE:
        // The close box and Alt+F4 act as the cancel button, which an export under way ignores.
        return guarded([&] {
            export_dialog_command(dialog, IDCANCEL, 0);
            return (INT_PTR)TRUE;
        });
    case WM_REFRESH:
        // The worker's progress, or its end; only its end takes the activation back (a progress
        // notice must not take it from the stop question).
        return guarded([&] {
            if (export_dialog_finished(dialog)) take_activation_back(dialog);
            return (INT_PTR)TRUE;
        });
    }
    return FALSE;
}

void run_export_dialog()
{
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(IDD_EXPORT), (HWND)main_window(), export_dialog_procedure, 0);
}
