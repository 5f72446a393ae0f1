// The rules of the 残り札 window (メニュ menu, template 117): a window beside the main window that
// lists the cards of the game not yet read, in the order of the set menus, each with its
// kimariji as it stands now, and how many they are. The karafuda are left out (a player does not
// know them) and nothing tells what comes next: it is what lies on the floor. The text is a
// read-only edit, to be selected and copied. Like 読んだ札 it is made from the reading order and
// the position alone (the draws in random reading), so it follows every step, move, shuffle and
// change of cards, and a restart shows the same list.
#pragma once

#include <string>

#include "platform/window_handle.h"

enum {
    REMAINING_TEXT = 1751,  // the read-only multi-line edit
};

// The list as the window shows it (Shift-JIS, lines ended by CR LF): "残り <n>枚", then one line a
// card, "<mark><card>番  <kimariji>", the mark "＊" when the card's kimariji has become shorter
// since the game began (the fixed one follows in brackets: "＊64番  あさぼ (あさぼらけう)"),
// "　" otherwise. In random reading: the set's cards not drawn since the mode was turned on.
std::string remaining_text();

// When the window is open, brings it to the front and returns true: one window at a time.
bool raise_open_remaining_window();
// Opening: beside the main window's right edge, below 読んだ札's place, with the list.
void remaining_window_init(WindowHandle window);
// Shows the list anew, when the window is open (its refresh message).
void refresh_remaining_window();
// The window is being destroyed (by its close box, or with the main window): forgets it.
void remaining_window_destroyed(WindowHandle window);
