// The main window, its timers, and the windows beside it.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// The program's main window, or null before it exists.
WindowHandle main_window();
// Whether the calling thread is the main window's own (true before the window exists).
bool on_window_thread();
void set_main_window(WindowHandle window);
// Sets the caption of a window.
void set_window_text(WindowHandle window, const char* text);
// Sets the text of a control of a window (a dialog item, by its id).
void set_item_text(WindowHandle window, int item, const char* text);
// Asks a window to refresh what it shows (the program's refresh message, sent; waits for the
// window's thread).
void send_refresh(WindowHandle window);
// Asks a dialog window to fill its controls again from the program's state (WM_INITDIALOG with
// zero parameters, sent).
void send_init_dialog(WindowHandle window);

// Ends and destroys the main window (after a fatal error).
void destroy_main_window();

// Starts (or restarts) a timer of the main window; its expiry reaches the main window as a timer
// message with the id.
void start_timer(int id, uint32_t milliseconds);
// Stops a timer of the main window; nothing happens when it is not running.
void kill_timer(int id);

// Posts the refresh message to a window and returns at once; safe from any thread.
void post_refresh(WindowHandle window);

// A window's outer rectangle in screen coordinates.
struct WindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
WindowRect window_rect(WindowHandle window);
// Where a window lies when shown normally (its restored rectangle, in screen coordinates, also
// while it is maximised or minimised) and whether it is maximised (or minimised from maximised).
struct WindowPlacement {
    WindowRect normal;
    bool maximised = false;
};
WindowPlacement window_placement(WindowHandle window);
// Gives a hidden window its restored rectangle; it stays hidden until shown.
void set_window_placement(WindowHandle window, const WindowRect& normal);
// Whether any part of the rectangle (screen coordinates) lies on a monitor that is there now.
bool rect_on_monitor(const WindowRect& rect);
// Moves a window's top-left corner to the screen point, keeping its size.
void move_window(WindowHandle window, int left, int top);
// Destroys a modeless window.
void destroy_window(WindowHandle window);
// Brings a window to the front and gives it the keyboard focus.
void bring_to_front(WindowHandle window);
