// The main window's title: the reading position, the size of the active card set and its title,
// after the text of a countdown while one runs (the memorisation time before a match shows
// "暗記 14:59" there). Shown from the window's thread only.
#pragma once

// Shows "ひなれこた ( position / InSetCount ) <active set title>" as the main window's caption
// (after the countdown text and a space while a countdown runs), then asks the open windows beside
// the main window to refresh, since the position or the cards may have changed.
void update_title(int position);
// Sets the countdown text ("" for none) and shows the caption again with the last title.
void set_title_countdown(const char* text);

// No title and no countdown (tests).
void reset_window_title();
