// The 空札 menu: how many cards from outside the active set are read among it.
#pragma once

// A command of the 空札 popup (1011..1014: 0, 10, 25, 50 cards).
void karafuda_command(int command);
// Shows the setting in the popup (at start-up): the check mark on the item of its number.
void show_karafuda_choice();
