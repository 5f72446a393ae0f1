// Controls of the headless platform layer, for tests: every message box is recorded instead of
// shown, and answered from a queue of scripted answers (ANSWER_OK when the queue is empty, or
// ANSWER_YES for a Yes/No box).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct ShownBox {
    WindowHandle owner;
    std::string text;     // Shift-JIS, as the program passed it
    std::string caption;  // Shift-JIS
    unsigned style;
};

// Boxes shown since the last reset, oldest first.
const std::vector<ShownBox>& headless_shown_boxes();
// Queues the answer for the next box shown.
void headless_queue_answer(int answer);
// Forgets everything recorded: boxes, queued answers, texts, the menu, refreshes, wave stops,
// and sets the main window to null and the clock to 2026-01-01 00:00:00.000.
void headless_reset();

// A menu item of the headless main window's menu: a string item, a separator, or a popup.
struct HeadlessMenuItem {
    int command = 0;
    std::string text;  // Shift-JIS
    bool checked = false;
    bool separator = false;
    std::vector<HeadlessMenuItem> popup;  // non-empty for a popup
};

// The menu bar: tests build it, the program changes it through the platform calls.
std::vector<HeadlessMenuItem>& headless_menu();
// How often the menu bar was redrawn.
int headless_menu_redraws();
// The last text set on a window, and on a control of a window ("" if never set).
std::string headless_window_text(WindowHandle window);
std::string headless_item_text(WindowHandle window, int item);
// Windows sent a refresh, in order.
const std::vector<WindowHandle>& headless_refreshes();
// How often the wave output was stopped.
int headless_wave_stops();
// The time local_time() gives.
void headless_set_local_time(const LocalTime& time);
