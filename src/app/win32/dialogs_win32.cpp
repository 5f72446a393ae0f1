// The procedure the plain dialogs share: the rules the window runs come with its opening.
#include "app/win32/dialogs_win32.h"

#include "base/main_window.h"
#include "dialogs/adjustment_dialog.h"
#include "dialogs/card_set_dialog.h"
#include "dialogs/history_dialog.h"
#include "dialogs/remaining_dialog.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// What the procedure keeps with an open window: its rules and its record.
struct PlainDialog {
    const PlainDialogRules* rules;
    // Not owned: the caller of run_plain_dialog keeps it alive until the dialog closes.
    void* data;
};

static INT_PTR CALLBACK plain_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    return guarded([&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: {
            auto opened = (const PlainDialog*)lparam;
            // Stored before init runs, because filling a control there can already send
            // WM_COMMAND, and that case finds the rules only through this pointer.
            SetWindowLongPtrW(dialog, GWLP_USERDATA, (LONG_PTR)opened);
            opened->rules->init(dialog, opened->data);
            // TRUE lets the system focus the first control that can take it, overriding a focus
            // set by init.
            return TRUE;
        }
        case WM_COMMAND: {
            auto opened = (const PlainDialog*)GetWindowLongPtrW(dialog, GWLP_USERDATA);
            // The pointer is null until WM_INITDIALOG, so earlier commands are dropped. A wparam
            // of 0x03000005 gives control id 5 and notification 0x300 (EN_CHANGE).
            if (opened) opened->rules->command(dialog, opened->data, LOWORD(wparam), HIWORD(wparam));
            return TRUE;
        }
        case WM_REFRESH: {
            auto opened = (const PlainDialog*)GetWindowLongPtrW(dialog, GWLP_USERDATA);
            if (!opened || !opened->rules->refresh) return FALSE;
            opened->rules->refresh(dialog, opened->data);
            return TRUE;
        }
        }
        // For an unhandled WM_CLOSE the system sends IDCANCEL as a command, so the command rule
        // has to end the dialog on it.
        return FALSE;
    });
}

void run_plain_dialog(int template_id, const PlainDialogRules& rules, void* data, HWND owner)
{
    // A local is enough: DialogBoxParamW returns only once the dialog has ended, so the pointer
    // kept in the window stays valid throughout.
    PlainDialog opened = {&rules, data};
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(template_id), owner ? owner : (HWND)main_window(),
                    plain_dialog_procedure, (LPARAM)&opened);
}

// A window without a record: its own rules stand in the record's place.
struct RulesWithoutRecord {
    void (*init)(WindowHandle);
    void (*command)(WindowHandle, int, int);
    void (*refresh)(WindowHandle);
};

static void init_without_record(WindowHandle dialog, void* data) { ((RulesWithoutRecord*)data)->init(dialog); }

static void command_without_record(WindowHandle dialog, void* data, int id, int notification)
{
    ((RulesWithoutRecord*)data)->command(dialog, id, notification);
}

static void refresh_without_record(WindowHandle dialog, void* data) { ((RulesWithoutRecord*)data)->refresh(dialog); }

void run_plain_dialog(int template_id, void (*init)(WindowHandle), void (*command)(WindowHandle, int, int),
                      void (*refresh)(WindowHandle), HWND owner)
{
    RulesWithoutRecord own = {init, command, refresh};
    // A null refresh must stay null here: the wrapper's own address would pass the procedure's
    // null test and then call through a null pointer.
    const PlainDialogRules rules = {init_without_record, command_without_record,
                                    refresh ? refresh_without_record : nullptr};
    run_plain_dialog(template_id, rules, &own, owner);
}

bool modeless_dialog_message(MSG* message)
{
    if (g_set_editor && IsDialogMessageW((HWND)g_set_editor, message)) return true;
    if (g_history_window && IsDialogMessageW((HWND)g_history_window, message)) return true;
    if (g_remaining_window && IsDialogMessageW((HWND)g_remaining_window, message)) return true;
    // Closed adjustment windows may leave null entries, which are skipped.
    for (WindowHandle window : g_adjustment_windows)
        if (window && IsDialogMessageW((HWND)window, message)) return true;
    return false;
}
