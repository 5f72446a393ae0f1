// The procedure the plain dialogs share: the rules the window runs come with its opening.
#include "app/win32/dialogs_win32.h"

#include "base/main_window.h"
#include "dialogs/adjustment_dialog.h"
#include "dialogs/card_set_dialog.h"
#include "dialogs/history_dialog.h"

struct PlainDialogRules {
    void (*init)(WindowHandle);
    void (*command)(WindowHandle, int, int);
    void (*refresh)(WindowHandle);  // the refresh message (WM_REFRESH), when the window takes one
};

static INT_PTR CALLBACK plain_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    return guarded([&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: {
            auto rules = (const PlainDialogRules*)lparam;
            SetWindowLongPtrW(dialog, GWLP_USERDATA, (LONG_PTR)rules);
            rules->init(dialog);
            return TRUE;
        }
        case WM_COMMAND: {
            auto rules = (const PlainDialogRules*)GetWindowLongPtrW(dialog, GWLP_USERDATA);
            if (rules) rules->command(dialog, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        }
        case WM_REFRESH: {
            auto rules = (const PlainDialogRules*)GetWindowLongPtrW(dialog, GWLP_USERDATA);
            if (!rules || !rules->refresh) return FALSE;
            rules->refresh(dialog);
            return TRUE;
        }
        }
        return FALSE;
    });
}

void run_plain_dialog(int template_id, void (*init)(WindowHandle), void (*command)(WindowHandle, int, int),
                      void (*refresh)(WindowHandle), HWND owner)
{
    PlainDialogRules rules = {init, command, refresh};
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(template_id), owner ? owner : (HWND)main_window(),
                    plain_dialog_procedure, (LPARAM)&rules);
}

bool modeless_dialog_message(MSG* message)
{
    if (g_set_editor && IsDialogMessageW((HWND)g_set_editor, message)) return true;
    if (g_history_window && IsDialogMessageW((HWND)g_history_window, message)) return true;
    for (WindowHandle window : g_adjustment_windows)
        if (window && IsDialogMessageW((HWND)window, message)) return true;
    return false;
}
