// The program as a whole: the start in its fixed order, the message loop and the end.
#pragma once

// The mutex that keeps a second copy of the program from starting.
#define SINGLE_INSTANCE_NAME "hinarekota_nobasku"

// Starts the program, runs it until its main window is closed and releases what it holds;
// returns the exit code.
int run_program();

// Provided by the windowed program (and by tests in its place):
// Creates the main window from its template, shows and paints it and lets files be dropped on
// it; false when it cannot be created.
bool create_main_window();
// Runs the message loop until the main window has been destroyed; returns the exit code it
// posted.
int run_message_loop();
// Opens the window of a menu command: move to a card, export, read by kimariji, version,
// the three adjustment windows, the voice check and the card set editor.
void open_command_window(int command);
