// The volume levelling window (template 113) on Windows. Modal: the main window, its menus and
// its read button stay out of reach while the voice is measured.
#include "app/win32/dialogs_win32.h"
#include "diagnostics/volume_levelling_dialog.h"
#include "resources/resource.h"

static INT_PTR CALLBACK levelling_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return guarded([&] {
            volume_levelling_dialog_init(dialog);
            return (INT_PTR)TRUE;
        });
    case WM_COMMAND:
        return guarded([&] {
            volume_levelling_dialog_command(dialog, LOWORD(wparam), HIWORD(wparam));
            return (INT_PTR)TRUE;
        });
    case WM_CLOSE:
        // The close box and Alt+F4 act as the button.
        return guarded([&] {
            volume_levelling_dialog_command(dialog, IDCANCEL, 0);
            return (INT_PTR)TRUE;
        });
    case WM_USER:
        return guarded([&] {
            volume_levelling_dialog_refresh(dialog);
            return (INT_PTR)TRUE;
        });
    }
    return FALSE;
}

void run_volume_levelling_dialog()
{
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(IDD_VOLUME_LEVELLING), (HWND)main_window(),
                    levelling_dialog_procedure, 0);
}
