/*
 * Shows the reading's state on the main window: its title, read button and menu. The menu's check
 * marks themselves hold the on/off state, so random_reading_mode asks the menu, not a variable.
 */
#include "app/main_window.h"

#include <cstdio>

#include "cards/card_sets.h"
#include "cards/card_table.h"

WindowHandle g_adjustment_windows[3];

void update_title(int position)
{
    const char* title = "";
    // An index outside the list leaves the set's name empty.
    if (g_active_set_index >= 0 && (size_t)g_active_set_index < g_fudaset_list.size())
        title = g_fudaset_list[(size_t)g_active_set_index].title.c_str();
    char text[1024];
    snprintf(text, sizeof text, "ひなれこた ( %d / %d ) %s", position, (int)g_in_set_count, title);
    set_window_text(main_window(), text);
    for (WindowHandle window : g_adjustment_windows)
        if (window) send_refresh(window);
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
    // The group's end is found by the first id the menu lacks, so an item numbered straight after
    // the group would lose its mark too.
    for (int id = first;; id++) {
        bool exists = menu_check_item(id, id == chosen);
        menu_redraw();
        if (!exists) break;
    }
}

bool random_reading_mode() { return has_check_mark(COMMAND_RANDOM_READ); }

void set_menu_bar_enabled(bool enabled) { menu_bar_enable(enabled); }
