// The adjustment windows (template 108) on Windows: modeless, owned by the main window, one per
// kind at a time. A procedure per kind turns the window's messages into calls of the rules in
// settings/adjustment_window, which know the kind's own opening.
#include "app/win32/dialogs_win32.h"
#include "dialogs/adjustment_dialog.h"
#include "platform/window.h"
#include "resources/resource.h"

// The shared handling, for the window of `kind`. The opening comes first or again (after a
// voice change, with no parameter); WM_REFRESH is the refresh that every shown position sends.
static INT_PTR handle_message(AdjustmentKind kind, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        adjustment_window_init(window, kind);
        return TRUE;
    case WM_REFRESH:
        adjustment_window_refresh(window, kind);
        return TRUE;
    case WM_COMMAND:
        adjustment_window_command(window, kind, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_HSCROLL:
        // Only the two scroll bars of the rows send it (lparam is the bar's window).
        if (lparam) adjustment_window_scroll(window, kind, GetDlgCtrlID((HWND)lparam), LOWORD(wparam));
        return TRUE;
    case WM_CLOSE:
        // The close box (and Alt+F4) asks as "終了" does.
        adjustment_window_command(window, kind, ADJUST_CLOSE, ADJUST_BUTTON_CLICKED);
        return TRUE;
    case WM_DESTROY:
        adjustment_window_destroyed(window);
        return FALSE;
    }
    return FALSE;
}

template <AdjustmentKind KIND>
static INT_PTR CALLBACK adjustment_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return guarded([&] { return handle_message(KIND, window, message, wparam, lparam); });
}

static DLGPROC const PROCEDURES[ADJUSTMENT_KINDS] = {
    adjustment_window_procedure<Volume>,
    adjustment_window_procedure<Pitch>,
    adjustment_window_procedure<Speed>,
};

void open_adjustment_window(int kind)
{
    if (kind < 0 || kind >= ADJUSTMENT_KINDS) return;
    // The menu item is grayed while the window is open; a command that comes anyway finds it.
    if (adjustment_window_bring_to_front((AdjustmentKind)kind)) return;
    HWND window = CreateDialogParamW(program_instance(), MAKEINTRESOURCEW(IDD_ADJUSTMENT), (HWND)main_window(),
                                     PROCEDURES[kind], 0);
    // Its opening has made it the kind's open window.
    if (window) ShowWindow(window, SW_SHOW);
}
