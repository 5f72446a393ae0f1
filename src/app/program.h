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
