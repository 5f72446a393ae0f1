// The main window's caption: the reading's title, after the text of a countdown while one runs
// (the memorisation time before a match shows "暗記 14:59" there).
#pragma once

// Shows the caption: the countdown text and a space when a countdown runs, then the title.
// update_title calls it with the reading's title, from the window's thread or an export's worker;
// from the worker the caption changes when the window's thread takes its refresh message.
void show_main_title(const char* title);
// Sets the countdown text ("" for none) and shows the caption again with the last title.
void set_title_countdown(const char* text);
// The main window's refresh message, on the window's thread: shows the caption of the title and
// countdown as they are now (another thread that shows a title asks for it).
void show_main_title_again();
