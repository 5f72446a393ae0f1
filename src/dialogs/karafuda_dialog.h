// The 空札 menu: how many cards from outside the active set are read among it (KARAFUDA), chosen
// from the usual numbers or typed into a small window (template 112).
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

enum {
    KARAFUDA_NUMBER = 1451,    // the window's edit: the number of karafuda, 0 to 100
    KARAFUDA_TOMOFUDA = 1452,  // the window's check box 「友札を優先する」 (KARAFUDA_TOMOFUDA)
};

// A command of the 空札 popup (1011..1014: 0, 10, 25, 50 cards): see choose_karafuda.
void karafuda_command(int command);
// Makes `count` (0..100) the number of karafuda: the check mark goes to its item (1015
// "枚数を指定" for a number the popup does not offer), the game follows at once as after choosing a
// card set, and the KARAFUDA line of config.txt is rewritten (a message when it cannot be).
void choose_karafuda(int32_t count);
// Shows the setting in the popup at start-up: KARAFUDA brought into 0..100, and the check mark on
// the item of its number.
void show_karafuda_choice();

// The rules of the window of 1015 "枚数を指定(&N)...": it opens with the number now in use and
// 「友札を優先する」 checked while KARAFUDA_TOMOFUDA is on.
void karafuda_dialog_init(WindowHandle dialog);
// OK takes the typed number (half- or full-width digits, blanks around them allowed) and the
// check box and ends the window, as choose_karafuda does; when the box was changed, the
// KARAFUDA_TOMOFUDA line is rewritten too, in the same save. A text that is no whole number from 0
// to 100 is refused with a message and the window stays open. Cancel (Esc, the close box) ends it
// with no change.
void karafuda_dialog_command(WindowHandle dialog, int id, int notification);
