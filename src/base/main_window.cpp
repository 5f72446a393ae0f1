/*
 * Forwards menu and button changes to the platform layer and holds the handles by which the other
 * open windows are refreshed; check marks live in the menu itself, with no copy here.
 */
#include "base/main_window.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "platform/window_handle.h"

WindowHandle g_adjustment_windows[ADJUSTMENT_WINDOWS];
WindowHandle g_history_window;
WindowHandle g_remaining_window;

void refresh_open_windows()
{
    for (WindowHandle window : g_adjustment_windows)
        if (window) send_refresh(window);
    if (g_history_window) send_refresh(g_history_window);
    if (g_remaining_window) send_refresh(g_remaining_window);
}

void set_read_button_text(const char* text) { set_item_text(main_window(), ITEM_READ_BUTTON, text); }

bool has_check_mark(int command) { return menu_item_checked(command); }

bool set_menu_check(int command, bool checked)
{
    bool exists = menu_check_item(command, checked);
    menu_redraw();
    return exists;
}

void check_menu_radio(int first, int chosen)
{
    // The first missing id is the only end of the run, so its ids must be consecutive: with 5 to 8
    // present and 7 chosen, 5, 6 and 8 are cleared and 9 stops the loop.
    for (int id = first;; id++) {
        bool exists = menu_check_item(id, id == chosen);
        menu_redraw();
        if (!exists) break;
    }
}

bool random_reading_mode() { return has_check_mark(COMMAND_RANDOM_READ); }

void set_menu_bar_enabled(bool enabled)
{
    menu_bar_enable(enabled);
    menu_redraw();
}
