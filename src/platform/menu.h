// The main window's menu, items addressed by command id, at any depth, and its menu bar.
#pragma once

// Whether the item carries a check mark (false when there is no such item).
bool menu_item_checked(int command);
// Sets or clears the check mark; false when there is no such item.
bool menu_check_item(int command, bool checked);
// Inserts a string item (or, with text null, a separator) just before the item with command
// `before`, in the same popup; false when `before` is not found.
bool menu_insert_before(int before, int command, const char* text, bool checked);
// Deletes the item with the command; false when it is not found.
bool menu_delete_item(int command);
// Deletes the item directly above the item with the command, in its popup; false when there is
// none.
bool menu_delete_item_above(int command);
// Enables or grays the item; false when there is no such item.
bool menu_enable_item(int command, bool enabled);
// Redraws the menu bar after changes.
void menu_redraw();

// Enables or grays every top-level menu of the main window; a grayed menu cannot be opened from
// then on, and looks grayed once the bar is redrawn (menu_redraw).
void menu_bar_enable(bool enabled);
