// The main window's title: the reading position, the size of the active card set and its title.
#pragma once

// Shows "ひなれこた ( position / InSetCount ) <active set title>" as the main window's caption,
// then asks each open adjustment window to refresh, in the order volume, pitch, speed.
void update_title(int position);
