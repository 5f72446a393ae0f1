// The main window on Windows: the dialog procedure translates the window's messages into calls of
// the program, and the window is created from its template.
#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/distant_keys.h"
#include "app/display_scale.h"
#include "app/dropped_files.h"
#include "app/main_window_place.h"
#include "app/win32/dialogs_win32.h"
#include "app/win32/window_dpi.h"
#include "base/settings.h"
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

// The menu font at a DPI (the caller deletes it).
static HFONT menu_font(int dpi)
{
    typedef BOOL(WINAPI * ParametersForDpi)(UINT, UINT, PVOID, UINT, UINT);
    static ParametersForDpi parameters_for_dpi =
        (ParametersForDpi)(void*)GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    bool got = parameters_for_dpi ? parameters_for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, (UINT)dpi)
                                  : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return got ? CreateFontIndirectW(&metrics.lfMenuFont) : nullptr;
}

// A text's width in a font, the '&' of a mnemonic not counted; 0 without the font.
static int text_width(HFONT font, const wchar_t* text)
{
    if (!font) return 0;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT box = {0, 0, 0, 0};
    DrawTextW(dc, text, -1, &box, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return box.right - box.left;
}

// The menu bar's width on one line: the sum of its items' widths as the bar lays them out, and
// for an item not laid out yet (while the window is being made) its text in the menu font with
// an average character's room either side.
static int menu_bar_width(HWND window, int dpi)
{
    HMENU menu = GetMenu(window);
    int count = menu ? GetMenuItemCount(menu) : 0;
    HFONT font = nullptr;
    int width = 0;
    for (int i = 0; i < count; i++) {
        RECT item;
        if (GetMenuItemRect(window, menu, (UINT)i, &item) && item.right > item.left) {
            width += item.right - item.left;
            continue;
        }
        if (!font) font = menu_font(dpi);
        wchar_t text[64] = L"";
        GetMenuStringW(menu, (UINT)i, text, 64, MF_BYPOSITION);
        width += text_width(font, text) + 2 * text_width(font, L"x");
    }
    if (font) DeleteObject(font);
    // The bar wraps an item that would touch its right end.
    return width + scaled_pixels(2, dpi);
}

// 詠む's width in the read button's font at the smallest height.
static int read_text_width(HWND window, int client_height, int dpi)
{
    HWND button = GetDlgItem(window, IDC_READ_BUTTON);
    HFONT current = button ? (HFONT)SendMessageW(button, WM_GETFONT, 0, 0) : nullptr;
    LOGFONTW font = {};
    if (!current || !GetObjectW(current, sizeof font, &font)) return 0;
    font.lfHeight = button_font_height_at_dpi(client_height, dpi);
    HFONT made = CreateFontIndirectW(&font);
    int width = text_width(made, L"\u8a60\u3080");
    if (made) DeleteObject(made);
    return width;
}

// The smallest window: the menu bar on one line above a read button that still shows 詠む, all
// measured at the window's DPI.
static void on_get_min_max_info(HWND window, MINMAXINFO* info)
{
    int dpi = window_dpi(window);
    int height = minimum_client_height(dpi);
    RECT frame = {0, 0, minimum_client_width(menu_bar_width(window, dpi), read_text_width(window, height, dpi), dpi), height};
    DWORD style = (DWORD)GetWindowLongPtrW(window, GWL_STYLE);
    DWORD ex_style = (DWORD)GetWindowLongPtrW(window, GWL_EXSTYLE);
    typedef BOOL(WINAPI * AdjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static AdjustForDpi adjust_for_dpi =
        (AdjustForDpi)(void*)GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi");
    // With the menu: one line of it above the client area.
    if (adjust_for_dpi)
        adjust_for_dpi(&frame, style, TRUE, ex_style, (UINT)dpi);
    else
        AdjustWindowRectEx(&frame, style, TRUE, ex_style);
    info->ptMinTrackSize.x = frame.right - frame.left;
    info->ptMinTrackSize.y = frame.bottom - frame.top;
}

// The show state of the first showing: maximised when the player left the window so, unless the
// program was started minimised or hidden.
static int opening_show_state(bool maximised)
{
    if (!maximised) return g_show_state;
    switch (g_show_state) {
    case SW_HIDE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return g_show_state;
    }
    return SW_SHOWMAXIMIZED;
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

static_assert(KEY_PAGE_UP == VK_PRIOR && KEY_PAGE_DOWN == VK_NEXT && KEY_LEFT == VK_LEFT && KEY_RIGHT == VK_RIGHT &&
              KEY_MEDIA_PLAY_PAUSE == VK_MEDIA_PLAY_PAUSE && KEY_SPACE == VK_SPACE);
static_assert(APP_COMMAND_MEDIA_PLAY_PAUSE == APPCOMMAND_MEDIA_PLAY_PAUSE && APP_COMMAND_MEDIA_PLAY == APPCOMMAND_MEDIA_PLAY);

// Presses the read button as the space bar does: its click, to the main window.
static void click_read_button(HWND window)
{
    HWND button = GetDlgItem(window, IDC_READ_BUTTON);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_READ_BUTTON, BN_CLICKED), (LPARAM)button);
}

// Whether the window is the main window or its read button, where the space bar reads.
static bool in_main_window(HWND window, HWND source)
{
    return source && (source == window || IsChild(window, source));
}

// PageDown and → in the main window: a press of the read button, taken from the message loop
// before the dialog keys (→ would move the focus).
bool distant_key_message(const MSG* message)
{
    HWND window = (HWND)main_window();
    if (message->message != WM_KEYDOWN && message->message != WM_KEYUP) return false;
    if (!window || !in_main_window(window, message->hwnd)) return false;
    if (!key_presses_read((int)message->wParam)) return false;
    // One read per press: the key held down repeats; its release is taken with it.
    bool repeat = (message->lParam & (1 << 30)) != 0;
    if (message->message == WM_KEYDOWN && !repeat) click_read_button(window);
    return true;
}

// An app command (the Play/Pause key, a headset's button) from the window with the focus, passed
// up to the main window: true when it read. Only one typed into the main window reads: a tool
// window's command may come here too, from its owner's side.
static bool on_app_command(HWND window, WPARAM wparam, LPARAM lparam)
{
    if (!app_command_presses_read(GET_APPCOMMAND_LPARAM(lparam))) return false;
    if (!in_main_window(window, wparam ? (HWND)wparam : GetFocus())) return false;
    click_read_button(window);
    // Answered: the command goes no further, to the shell or another program.
    SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
    return true;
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
    case WM_GETMINMAXINFO:
        on_get_min_max_info(window, (MINMAXINFO*)lparam);
        return FALSE;
    case WM_DPICHANGED:
        on_dpi_changed(window, (const RECT*)lparam);
        return TRUE;
    case WM_COMMAND:
        return on_command(LOWORD(wparam), HIWORD(wparam)) ? TRUE : FALSE;
    case WM_TIMER:
        if (wparam == TIMER_AUTO_READ || wparam == TIMER_START_DELAY || wparam == TIMER_MEMORISATION ||
            wparam == TIMER_WAVE_WATCH)
            on_timer((int)wparam);
        return FALSE;
    case WM_APPCOMMAND:
        return on_app_command(window, wparam, lparam) ? TRUE : FALSE;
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
    // The template is smaller than the menu bar: sized again, the window takes its smallest size.
    RECT made;
    GetWindowRect(window, &made);
    SetWindowPos(window, nullptr, 0, 0, made.right - made.left, made.bottom - made.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bool maximised = open_main_window_place(g_settings.main_window);
    ShowWindow(window, opening_show_state(maximised));
    remember_opening_place();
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
    case COMMAND_REMAINING:
        open_remaining_window();
        break;
    case COMMAND_STUDIO:
        run_studio_dialog();
        break;
    }
}
