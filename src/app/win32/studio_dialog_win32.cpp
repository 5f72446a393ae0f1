// The studio window (template 116) on Windows. Modal: the reading and its menus stay out of reach
// while a voice is recorded. A timer of the window takes the recorded samples and shows the level
// every STUDIO_TICK_MS; the import worker's notices come as the refresh message. The verse's
// text is shown in a large font, for the reader to read from.
//
// The space bar starts and stops a take: after each command the focus goes to the button the
// reader most likely presses next (録音/停止, or 採用 after a take), and in the verse list, where
// the space bar does nothing of its own, it presses 録音.
#include "app/win32/dialogs_win32.h"

#include <commctrl.h>

#include "app/display_scale.h"
#include "app/win32/window_dpi.h"
#include "dialogs/studio_dialog.h"
#include "platform/window.h"
#include "resources/resource.h"

static_assert(IDC_STUDIO_METER == STUDIO_METER && IDC_STUDIO_LEVEL == STUDIO_LEVEL,
              "the template and the rules name the same meter");

enum { STUDIO_TIMER = 1 };

static HFONT g_poem_font;
HWND g_studio_window;

// The verse list: the space bar presses 録音 (or 停止).
static LRESULT CALLBACK verse_list_procedure(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                             DWORD_PTR)
{
    if ((message == WM_KEYDOWN || message == WM_CHAR) && wparam == (message == WM_KEYDOWN ? VK_SPACE : L' ')) {
        if (message == WM_KEYDOWN) {
            HWND dialog = GetParent(list);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(STUDIO_RECORD, BN_CLICKED), (LPARAM)GetDlgItem(dialog, STUDIO_RECORD));
        }
        return 0;
    }
    return DefSubclassProc(list, message, wparam, lparam);
}

// A large font for the verse's text: the dialog's own face, bold, at three times its height at the
// window's DPI; the font it replaces is deleted.
static void make_poem_font(HWND dialog)
{
    LOGFONTW font = {};
    HFONT current = (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0);
    if (!current || !GetObjectW(current, sizeof font, &font)) return;
    font.lfHeight = studio_verse_font_height(window_dpi(dialog));
    font.lfWidth = 0;
    font.lfWeight = FW_BOLD;
    HFONT created = CreateFontIndirectW(&font);
    if (!created) return;
    SendDlgItemMessageW(dialog, STUDIO_POEM, WM_SETFONT, (WPARAM)created, TRUE);
    if (g_poem_font) DeleteObject(g_poem_font);
    g_poem_font = created;
}

// Puts the focus on the button the reader presses next, when a command left it on a grayed one.
static void focus_next(HWND dialog, int command)
{
    if (command == STUDIO_VOICE || command == STUDIO_VERSES || command == STUDIO_NEW_NAME) return;
    int next = studio_recording() ? STUDIO_RECORD : 0;
    if (!next) next = IsWindowEnabled(GetDlgItem(dialog, STUDIO_ACCEPT)) ? STUDIO_ACCEPT : STUDIO_RECORD;
    HWND button = GetDlgItem(dialog, next);
    if (IsWindowEnabled(button)) SendMessageW(dialog, WM_NEXTDLGCTL, (WPARAM)button, TRUE);
}

static INT_PTR CALLBACK studio_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    (void)lparam;
    return guarded([&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG:
            g_studio_window = dialog;
            make_poem_font(dialog);
            SendDlgItemMessageW(dialog, STUDIO_NEW_NAME, EM_LIMITTEXT, STUDIO_NAME_LIMIT / 2, 0);
            SetWindowSubclass(GetDlgItem(dialog, STUDIO_VERSES), verse_list_procedure, 1, 0);
            studio_dialog_init(dialog);
            SetTimer(dialog, STUDIO_TIMER, STUDIO_TICK_MS, nullptr);
            focus_next(dialog, 0);
            return FALSE;  // the focus is set
        case WM_TIMER:
            if (wparam == STUDIO_TIMER) studio_dialog_tick(dialog);
            return TRUE;
        case WM_COMMAND:
            studio_dialog_command(dialog, LOWORD(wparam), HIWORD(wparam));
            focus_next(dialog, LOWORD(wparam));
            return TRUE;
        case WM_REFRESH:
            studio_dialog_refresh(dialog);
            return TRUE;
        case WM_DPICHANGED:
            // The dialog manager takes the suggested rectangle and scales the controls.
            PostMessageW(dialog, WM_REMAKE_FONTS, 0, 0);
            return FALSE;
        case WM_REMAKE_FONTS:
            make_poem_font(dialog);
            return TRUE;
        case WM_DESTROY:
            g_studio_window = nullptr;
            KillTimer(dialog, STUDIO_TIMER);
            RemoveWindowSubclass(GetDlgItem(dialog, STUDIO_VERSES), verse_list_procedure, 1);
            if (g_poem_font) DeleteObject(g_poem_font);
            g_poem_font = nullptr;
            return FALSE;
        }
        return FALSE;
    });
}

void run_studio_dialog()
{
    DialogBoxParamW(program_instance(), MAKEINTRESOURCEW(IDD_STUDIO), (HWND)main_window(), studio_procedure, 0);
}
