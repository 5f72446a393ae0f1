// The rules of the move-to-card window (template 109): the hundred cards listed by their
// kimariji; choosing one asks whether the next press should begin with that card's lower verse or
// with the lower verse of the card before it, and moves the reading position there. Nothing is
// played and the position file is not written (the next completed step writes it).
#pragma once

#include "platform/window_handle.h"

enum {
    MOVE_LIST = 1301,            // the list box of the hundred kimariji (sorting, notifying)
    MOVE_LIST_SELECTION_CHANGED = 1,  // the list's notification code for a new selection
};

// Fills the list with the kimariji of cards 1..100, each item keeping card - 1 as its data.
void move_dialog_init(WindowHandle dialog);
// A command of the window (control id and notification code): OK and Cancel (Esc, the close
// box) end it; a new selection in the list asks the question and, on Yes or No, moves and ends it.
void move_dialog_command(WindowHandle dialog, int id, int notification);
