// The headless windows and timers, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/window_handle.h"

// The last text set on a window, and on a control of a window ("" if never set).
std::string headless_window_text(WindowHandle window);
// Every text set on a window since the layer's reset, oldest first.
std::vector<std::string> headless_window_texts(WindowHandle window);
std::string headless_item_text(WindowHandle window, int item);
// Windows sent a refresh, in order.
const std::vector<WindowHandle>& headless_refreshes();
// Windows sent a re-initialisation (send_init_dialog), in order.
const std::vector<WindowHandle>& headless_init_dialogs();

// Whether destroy_main_window was called.
bool headless_main_window_destroyed();

// Whether the timer runs, and its period.
bool headless_timer_running(int id, uint32_t* milliseconds = nullptr);

// Refreshes posted (post_refresh) and not yet taken, oldest first; taking empties the queue.
std::vector<WindowHandle> headless_take_posted_refreshes();

// A window's rectangle (window_rect gives it; move_window moves it, keeping its size).
void headless_set_window_rect(WindowHandle window, const WindowRect& rect);
// Whether destroy_window was called for the window.
bool headless_window_destroyed(WindowHandle window);
// Windows brought to the front, in order.
const std::vector<WindowHandle>& headless_fronts();

// A window's placement (window_placement gives it; set_window_placement sets its rectangle).
void headless_set_window_placement(WindowHandle window, const WindowPlacement& placement);
// The monitors rect_on_monitor answers for; after a reset, one of 1920x1080 at 0,0.
void headless_set_monitors(const std::vector<WindowRect>& monitors);
