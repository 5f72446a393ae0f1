// The main window's place and size: kept in config.txt as one line (MAIN_WINDOW), the window
// opens there again, and its smallest size keeps the menu bar on one line and 詠む readable.
#pragma once

#include <string>

#include "platform/window.h"

// The config.txt key that keeps the place.
#define MAIN_WINDOW_KEY "MAIN_WINDOW"

// Reads "left,top,width,height,maximised" (screen pixels; maximised 0 or 1, the rectangle then
// the one the window comes back to). False for anything else: a missing or extra field, a
// character that is no digit, a width or height below 1 or beyond 100000.
bool parse_window_place(const std::string& text, WindowPlacement* place);
// The line's value for a placement, as parse_window_place reads it.
std::string format_window_place(const WindowPlacement& place);

// Gives the hidden main window the place the line keeps, when the line is good and the place
// lies on a monitor that is there now; otherwise leaves the window where its template put it.
// True when it should be shown maximised.
bool open_main_window_place(const std::string& line);
// Remembers where the main window is once it is shown: the place an exit compares with.
void remember_opening_place();
// When the program ends: writes the main window's place into config.txt if it is not where it
// opened. A file that cannot be written keeps its old line and the player is not told (nothing is
// lost but the place). True when the line was written.
bool keep_main_window_place();

// The smallest client height of the main window at a DPI whose read button's font is still
// readable there (at least 16 pixels at 96 DPI, scaled) and fits with a margin.
int minimum_client_height(int dpi);
// The smallest client width: the menu bar's width on one line, or 詠む's width with a margin
// when wider (widths measured at the DPI).
int minimum_client_width(int menu_bar_width, int read_text_width, int dpi);
