// The move-to-card window (template 109) on Windows.
#include "app/win32/dialogs_win32.h"
#include "platform/platform.h"
#include "reading/move_dialog.h"
#include "resources/resource.h"

static INT_PTR CALLBACK move_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // TRUE: the list, the only control, gets the keyboard focus, so the arrow keys choose.
        return guarded([&] {
            move_dialog_init(dialog);
            return (INT_PTR)TRUE;
        });
    case WM_COMMAND:
        return guarded([&] {
            move_dialog_command(dialog, LOWORD(wparam), HIWORD(wparam));
            return (INT_PTR)TRUE;
        });
    }
    return FALSE;
}

void run_move_dialog()
{
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(IDD_MOVE), (HWND)main_window(), move_dialog_procedure, 0);
}
