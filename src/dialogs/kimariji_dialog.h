// The rules of the read-by-kimariji window (template 105): the player types the cards to read as
// kimariji text, and OK makes them the active cards for a one-off game. Nothing is saved: the
// card set chosen in the menu keeps its check mark and its title, and config.txt is untouched.
#pragma once

#include "platform/window_handle.h"

enum {
    KIMARIJI_TEXT = 1151,   // multi-line edit holding the kimariji text
    KIMARIJI_CLEAR = 1152,  // "ｸﾘｱ(&C)": empties the text
    // The most bytes of the text that are read: the program's 2048-byte text buffer less its
    // terminator.
    KIMARIJI_TEXT_LIMIT = 2047,
};

// Fills the edit with the active cards in their shortest sorted form.
void kimariji_dialog_init(WindowHandle dialog);
// A command of the window (control id and notification code): OK makes the typed cards the active
// ones and ends the window, Cancel (Esc, the close box) ends it with no change, Clear empties the
// text. A text with a character that has no Shift-JIS form is refused with a message and the
// window stays open.
void kimariji_dialog_command(WindowHandle dialog, int id, int notification);
