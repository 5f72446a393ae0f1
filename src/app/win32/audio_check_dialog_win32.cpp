// The audio check window on Windows (template 106). The check runs inside the start button's
// command, so the window answers nothing until it ends; its texts repaint themselves as they grow.
#include "app/win32/dialogs_win32.h"
#include "diagnostics/audio_check_dialog.h"
#include "resources/resource.h"

static INT_PTR CALLBACK audio_check_procedure(HWND window, UINT message, WPARAM wparam, LPARAM)
{
    return guarded([&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG:
            audio_check_dialog_init(window);
            return TRUE;
        case WM_COMMAND:
            audio_check_dialog_command(window, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        }
        return FALSE;
    });
}

void run_audio_check_dialog()
{
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(IDD_AUDIO_CHECK), (HWND)main_window(),
                    audio_check_procedure, 0);
}
