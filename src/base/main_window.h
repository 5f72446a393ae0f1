// The main window's read button and menu helpers, used by every part of the program.
#pragma once

#include "platform/platform.h"

enum {
    COMMAND_AUTO_READ = 1005,    // "自動詠唱(&A)": checked while auto-read is on
    COMMAND_RANDOM_READ = 1006,  // "ランダム詠唱(&R)": checked while random reading is on
    ITEM_READ_BUTTON = 1101,
};

// The open windows beside the main window, null when closed: whatever changes what they show
// reaches them by a message to the handle kept here.
enum { ADJUSTMENT_WINDOWS = 3 };
// The adjustment windows, by kind: volume, pitch, speed.
extern WindowHandle g_adjustment_windows[ADJUSTMENT_WINDOWS];
// 読んだ札.
extern WindowHandle g_history_window;

// The read button's text ("詠む" or "中断").
void set_read_button_text(const char* text);

// Whether the menu item carries a check mark.
bool has_check_mark(int command);
// Sets or clears a check mark and redraws the menu bar; false when there is no such item.
bool set_menu_check(int command, bool checked);
// Checks `chosen` and unchecks every other item of the run first, first + 1, ... that ends at the
// first missing command, redrawing the menu bar after each.
void check_menu_radio(int first, int chosen);

// Enables or grays every top-level menu of the main window (grayed while a step reads), and
// redraws the bar.
void set_menu_bar_enabled(bool enabled);

// Random reading mode: on while "ランダム詠唱(&R)" carries its check mark.
bool random_reading_mode();
