// The main window on Windows: the dialog procedure translates the window's messages into calls of
// the program, and the window is created from its template.
#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/display_scale.h"
#include "app/dropped_files.h"
#include "app/win32/dialogs_win32.h"
#include "app/win32/window_dpi.h"
#include "cards/card_sets.h"
#include "dialogs/window_host.h"
#include "platform/win32_text.h"
#include "platform/win32_wave.h"
#include "platform/window.h"
#include "reading/sequencer.h"
#include "resources/resource.h"
#include "voices/voices.h"

// The read button's font, made by the program for the window's height (the template's font
// belongs to the dialog and is freed with it).
static HFONT g_button_font;
// Instance and show state given to the program at its entry.
static HINSTANCE g_instance;
static int g_show_state;

HINSTANCE program_instance() { return g_instance; }

void set_program_instance(HINSTANCE instance, int show_state)
{
    g_instance = instance;
    g_show_state = show_state;
}

static void on_init_dialog(HWND window)
{
    // Without a joystick this fails and the joystick simply never speaks.
    joySetCapture(window, JOYSTICKID1, 10, TRUE);
    // On the class, which every dialog of the program shares.
    SetClassLongPtrW(window, GCLP_HICONSM, (LONG_PTR)LoadIconW(g_instance, MAKEINTRESOURCEW(IDI_SMALL)));
    SetClassLongPtrW(window, GCLP_HICON, (LONG_PTR)LoadIconW(g_instance, MAKEINTRESOURCEW(IDI_LARGE)));
}

// The read button fills the client area, with a font that grows with it (at the DPI of the
// window's monitor); the font it replaces is deleted.
static void on_size(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    HWND button = GetDlgItem(window, IDC_READ_BUTTON);
    SetWindowPos(button, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
    LOGFONTW font = {};
    HFONT current = (HFONT)SendMessageW(button, WM_GETFONT, 0, 0);
    if (!current || !GetObjectW(current, sizeof font, &font)) return;
    font.lfHeight = button_font_height_at_dpi(height, window_dpi(window));
    HFONT created = CreateFontIndirectW(&font);
    if (!created) return;
    SendMessageW(button, WM_SETFONT, (WPARAM)created, TRUE);
    if (g_button_font) DeleteObject(g_button_font);
    g_button_font = created;
}

// The window moved to a monitor of another DPI: it takes the place and size the system suggests,
// and the button a font at the new DPI (even where the client height stays the same).
static void on_dpi_changed(HWND window, const RECT* suggested)
{
    SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    on_size(window);
}

static void on_drop_files(HWND window, HDROP drop)
{
    std::vector<DroppedFile> paths;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; i++) {
        // The whole name, however long: a cut name would describe another file.
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        UINT length = DragQueryFileW(drop, i, name.data(), (UINT)name.size());
        name.resize(length);
        std::string sjis;
        if (wide_to_sjis_exact(name, &sjis))
            paths.push_back(DroppedFile(sjis));
        else
            paths.push_back(DroppedFile(wide_to_readable_sjis(name), false));
    }
    SetForegroundWindow(window);
    report_dropped_files(paths);
    DragFinish(drop);
}

static INT_PTR handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        if (!main_window()) set_main_window(window);
        on_init_dialog(window);
        return TRUE;
    case WM_SIZE:
        on_size(window);
        return FALSE;
    case WM_DPICHANGED:
        on_dpi_changed(window, (const RECT*)lparam);
        return TRUE;
    case WM_COMMAND:
        return on_command(LOWORD(wparam), HIWORD(wparam)) ? TRUE : FALSE;
    case WM_TIMER:
        if (wparam == TIMER_AUTO_READ || wparam == TIMER_START_DELAY || wparam == TIMER_MEMORISATION) on_timer((int)wparam);
        return FALSE;
    case MM_JOY1BUTTONDOWN:
        press_read();
        return FALSE;
    case MM_WOM_DONE: {
        int header = wave_header_id((const void*)lparam);
        if (header >= 0) on_wave_done(header);
        return FALSE;
    }
    case WM_DROPFILES:
        on_drop_files(window, (HDROP)wparam);
        return FALSE;
    case WM_DESTROY:
        joyReleaseCapture(JOYSTICKID1);
        if (g_button_font) DeleteObject(g_button_font);
        g_button_font = nullptr;
        set_main_window(nullptr);
        PostQuitMessage(0);
        return FALSE;
    }
    return FALSE;
}

// Whatever escapes a handler (running out of memory, say) leaves the program unable to go on.
static INT_PTR CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return guarded([&] { return handle_message(window, message, wparam, lparam); });
}

bool create_main_window(std::string* failure)
{
    // The error code stays 0 when the window refused its own creation rather than the system.
    SetLastError(0);
    HWND window = CreateDialogParamW(g_instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, main_window_procedure, 0);
    if (!window) {
        *failure = "CreateDialogParamW failed with error " + std::to_string(GetLastError());
        return false;
    }
    set_main_window(window);
    ShowWindow(window, g_show_state);
    UpdateWindow(window);
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    return true;
}

void open_audio_check_window(int32_t voice) { run_audio_check_dialog(voice); }

void open_command_window(int command)
{
    switch (command) {
    case COMMAND_MOVE:
        run_move_dialog();
        break;
    case COMMAND_EXPORT:
        run_export_dialog();
        break;
    case COMMAND_KIMARIJI:
        run_kimariji_dialog();
        break;
    case COMMAND_VERSION:
        run_version_dialog();
        break;
    case COMMAND_CHECK_VOICES:
        run_audio_check_dialog(-1);
        break;
    case COMMAND_VOLUME:
    case COMMAND_PITCH:
    case COMMAND_SPEED:
        open_adjustment_window(command - COMMAND_VOLUME);
        break;
    case COMMAND_SET_EDITOR:
        open_set_editor();
        break;
    case COMMAND_KARAFUDA_OTHER:
        run_karafuda_dialog();
        break;
    case COMMAND_LEVEL_VOLUMES:
        run_volume_levelling_dialog();
        break;
    case COMMAND_READING_SETTINGS:
        run_reading_settings_dialog();
        break;
    case COMMAND_HISTORY:
        open_history_window();
        break;
    case COMMAND_STUDIO:
        run_studio_dialog();
        break;
    }
}
