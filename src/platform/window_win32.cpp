// The main window, its texts and its menu on Windows. Texts go through the wide-character
// calls so that they read right on every system locale.
#include <windows.h>

#include "platform/menu.h"
#include "platform/win32_messages.h"
#include "platform/win32_text.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// Wraps the Win32 calls for windows and for the main window's menu, converting Shift-JIS texts to
// UTF-16 on the way. The handle kept here is the shared state: the menu functions reach their menu
// through it, while the window functions work on the handle they are given. Saved placements are
// shifted between the system's workspace coordinates and screen coordinates in both directions, so
// a rectangle that was read can be set again unchanged.
static HWND g_main_window;

WindowHandle main_window() { return g_main_window; }

void set_main_window(WindowHandle window) { g_main_window = (HWND)window; }

bool on_window_thread()
{
    // Compares the thread that created the window with the calling one, so the answer does not
    // depend on which thread stored the handle.
    HWND window = (HWND)main_window();
    return !window || GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

void set_window_text(WindowHandle window, const char* text)
{
    SetWindowTextW((HWND)window, sjis_to_wide(text ? text : "").c_str());
}

void set_item_text(WindowHandle window, int item, const char* text)
{
    SetDlgItemTextW((HWND)window, item, sjis_to_wide(text ? text : "").c_str());
}

void send_refresh(WindowHandle window) { SendMessageW((HWND)window, WM_REFRESH, 0, 0); }

void send_init_dialog(WindowHandle window) { SendMessageW((HWND)window, WM_INITDIALOG, 0, 0); }

// Looked up anew at each call, so a replaced menu is picked up; null before the main window
// exists.
static HMENU main_menu() { return g_main_window ? GetMenu(g_main_window) : nullptr; }

bool menu_item_checked(int command)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    // A command that is not in the menu makes the call fail and so reads as unchecked.
    return GetMenuItemInfoW(main_menu(), command, FALSE, &info) && (info.fState & MFS_CHECKED);
}

bool menu_check_item(int command, bool checked)
{
    // The call returns the item's previous state, where 0 means it was unchecked; only -1 says
    // that there is no such item.
    return CheckMenuItem(main_menu(), command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED)) != (DWORD)-1;
}

bool menu_insert_before(int before, int command, const char* text, bool checked)
{
    // A null text asks for a separator. It gets the id 0, so it cannot be told apart by command
    // later; menu_delete_item_above removes it by position.
    if (!text) return InsertMenuW(main_menu(), before, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
    std::wstring wtext = sjis_to_wide(text);
    UINT flags = MF_BYCOMMAND | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED);
    return InsertMenuW(main_menu(), before, flags, command, wtext.c_str());
}

bool menu_delete_item(int command) { return DeleteMenu(main_menu(), command, MF_BYCOMMAND); }

// Finds the popup that holds the command and the command's position in it, at any depth.
static bool find_item(HMENU menu, int command, HMENU* popup, int* position)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; i++) {
        // An item that opens a popup has no command id of its own, so it is searched inside
        // instead of being compared.
        HMENU sub = GetSubMenu(menu, i);
        if (sub) {
            if (find_item(sub, command, popup, position)) return true;
        } else if ((int)GetMenuItemID(menu, i) == command) {
            *popup = menu;
            *position = i;
            return true;
        }
    }
    return false;
}

bool menu_delete_item_above(int command)
{
    HMENU popup;
    int position;
    // At position 0 nothing lies above the command within its own popup, and an item of the parent
    // menu is not taken instead.
    if (!main_menu() || !find_item(main_menu(), command, &popup, &position) || position == 0) return false;
    return DeleteMenu(popup, position - 1, MF_BYPOSITION);
}

bool menu_enable_item(int command, bool enabled)
{
    // As with the check mark, the result is the previous state: 0 stands for enabled, and -1 for a
    // missing item.
    return EnableMenuItem(main_menu(), command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)) != -1;
}

// A change to the menu bar itself does not show until the bar is drawn again.
void menu_redraw() { DrawMenuBar(g_main_window); }

WindowRect window_rect(WindowHandle window)
{
    RECT rect = {};
    GetWindowRect((HWND)window, &rect);
    WindowRect result;
    result.left = rect.left;
    result.top = rect.top;
    result.right = rect.right;
    result.bottom = rect.bottom;
    return result;
}

// Where the primary monitor's work area begins in screen coordinates: a placement's rectangles
// are kept by the system relative to it (they move with a taskbar at the top or the left).
static POINT workspace_origin()
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    POINT origin = {0, 0};
    // With a 40-pixel taskbar at the top, the work area starts at 40 and the monitor at 0, so the
    // origin is (0, 40). If the call fails it stays (0, 0) and the rectangles are not shifted.
    if (GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info))
        origin = {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
    return origin;
}

WindowPlacement window_placement(WindowHandle window)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    WindowPlacement result;
    // On failure the caller gets an all-zero rectangle that is not maximised.
    if (!GetWindowPlacement((HWND)window, &placement)) return result;
    POINT origin = workspace_origin();
    const RECT& normal = placement.rcNormalPosition;
    // From workspace to screen: a stored top of 100 with the origin (0, 40) becomes 140.
    result.normal = {normal.left + origin.x, normal.top + origin.y, normal.right + origin.x, normal.bottom + origin.y};
    // Minimised, the window remembers whether it comes back maximised.
    result.maximised = placement.showCmd == SW_SHOWMAXIMIZED ||
                       (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    return result;
}

void set_window_placement(WindowHandle window, const WindowRect& normal)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    // Reads the current placement first, so that the fields not set below, such as the minimised
    // and maximised positions, go back as they were.
    if (!GetWindowPlacement((HWND)window, &placement)) return;
    POINT origin = workspace_origin();
    // The reverse shift of window_placement: a screen top of 140 with the origin (0, 40) is stored
    // as 100.
    placement.rcNormalPosition = {normal.left - origin.x, normal.top - origin.y, normal.right - origin.x,
                                  normal.bottom - origin.y};
    // The show command is applied together with the rectangle; any showing value here would make
    // the window appear at once.
    placement.showCmd = SW_HIDE;
    placement.flags = 0;
    SetWindowPlacement((HWND)window, &placement);
}

bool rect_on_monitor(const WindowRect& rect)
{
    RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    // With this flag the system returns null when the rectangle touches no monitor, instead of
    // falling back to the nearest or primary one.
    return MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
}

void move_window(WindowHandle window, int left, int top)
{
    // The zero width and height are ignored because of SWP_NOSIZE; the other flags keep the
    // stacking order and the active window as they are.
    SetWindowPos((HWND)window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void destroy_window(WindowHandle window) { DestroyWindow((HWND)window); }

void bring_to_front(WindowHandle window)
{
    // Restored first, since activating a minimised window does not open it. A window that is not
    // minimised skips this, because SW_RESTORE would also undo a maximised one.
    if (IsIconic((HWND)window)) ShowWindow((HWND)window, SW_RESTORE);
    SetForegroundWindow((HWND)window);
    SetActiveWindow((HWND)window);
}
