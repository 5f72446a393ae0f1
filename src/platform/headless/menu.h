// The headless main window's menu, for tests.
#pragma once

#include <string>
#include <vector>

// A menu item of the headless main window's menu: a string item, a separator, or a popup.
struct HeadlessMenuItem {
    int command = 0;
    std::string text;  // Shift-JIS
    bool checked = false;
    bool grayed = false;
    bool separator = false;
    std::vector<HeadlessMenuItem> popup;  // non-empty for a popup
};

// The menu bar: tests build it, the program changes it through the platform calls.
std::vector<HeadlessMenuItem>& headless_menu();
// How often the menu bar was redrawn.
int headless_menu_redraws();

bool headless_menu_bar_enabled();
