// The rules of the 読んだ札 window (メニュ menu, template 115): a window beside the main window
// that lists the cards read in this game, newest first, each with its number in the game, its
// card number, its kimariji when it was read and its poem, a karafuda marked as such. The text
// is a read-only edit: it can be selected and copied. The list is made from the reading order
// and the position alone, so it follows every step, move, shuffle and change of cards, and a
// restart shows it again.
#pragma once

#include <string>

#include "platform/window_handle.h"

enum {
    HISTORY_TEXT = 1651,  // the read-only multi-line edit
};

// The list as the window shows it (Shift-JIS, lines ended by CR LF): for each card read, newest
// first, "<n>枚目  <card>番  <kimariji>" (and "  空札" for a karafuda), then its upper and lower
// verse on the next line; "まだ札を読んでいません。" before the first card. The kimariji is the
// one the card had when it was read, the cards read before it (karafuda too) no longer counting,
// and the fixed one follows in brackets when it was longer: "あさぼ (あさぼらけう)".
std::string history_text();

// When the window is open, brings it to the front and returns true: one window at a time.
bool raise_open_history_window();
// Opening: beside the main window's right edge, with the list.
void history_window_init(WindowHandle window);
// Shows the list anew, when the window is open (its refresh message, sent with each title the
// reading shows).
void refresh_history_window();
// The window is being destroyed (by its close box, or with the main window): forgets it.
void history_window_destroyed(WindowHandle window);
