// The process, the tick count, the main window's timers and its menu bar on Windows.
#include <windows.h>

#include "platform/platform.h"

void destroy_main_window()
{
    HWND window = (HWND)main_window();
    if (!window) return;
    EndDialog(window, 0);
    DestroyWindow(window);
}

void end_process(int code) { ExitProcess((UINT)code); }

uint32_t tick_count() { return GetTickCount(); }

void start_timer(int id, uint32_t milliseconds) { SetTimer((HWND)main_window(), (UINT_PTR)id, milliseconds, nullptr); }

void kill_timer(int id) { KillTimer((HWND)main_window(), (UINT_PTR)id); }

void menu_bar_enable(bool enabled)
{
    HWND window = (HWND)main_window();
    HMENU menu = window ? GetMenu(window) : nullptr;
    if (!menu) return;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; i++) EnableMenuItem(menu, (UINT)i, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(window);
}
