// The program as a whole: the start in its fixed order, the message loop and the end.
#pragma once

#include <string>

// The mutex that keeps a second copy of the program from starting.
#define SINGLE_INSTANCE_NAME "hinarekota_nobasku"

// Starts the program, runs it until its main window is closed and releases what it holds;
// returns the exit code: 0 after a close (and after refusing a second copy), EXIT_FAILURE when
// the program could not run (a location no path can name, no main window, a broken message
// loop), which it has then told the user in a box and on the standard error.
int run_program();

// Connects the seams through which the windows of the lower floors reach the reading: the
// adjustment windows' preview and their refusal during an export, the title's refresh of the
// adjustment windows, the card set editor's refusal during an export, the reading settings
// window's 試す and OK; the 読んだ札 window's refresh with the title. Done first at start-up.
void connect_seams();

// Provided by the windowed program (and by tests in its place):
// Creates the main window from its template, shows and paints it and lets files be dropped on
// it; false when it cannot be created, with what failed (the system call and its error code)
// in `failure`.
bool create_main_window(std::string* failure);
// Runs the message loop until the main window has been destroyed and gives the exit code it
// posted; false when the loop cannot get its messages, with what failed in `failure`.
bool run_message_loop(int* exit_code, std::string* failure);
// Opens the window of a menu command: move to a card, export, read by kimariji, version,
// the three adjustment windows, the voice check and the card set editor.
void open_command_window(int command);
