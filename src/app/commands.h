// The main window's commands (their ids are in base/main_window.h) and the read button's font.
#pragma once

#include "base/main_window.h"

// Carries out a command of the main window (the low and high words of its command message).
// Returns true when the main window has been destroyed (the user confirmed the quit question).
bool on_command(int id, int notification);

// The read button's font height for a client area of the given height in pixels: it grows in
// steps of 32 pixels, from 10 below 32.
int button_font_height(int client_height);
