// The report of faults that leave the program unable to read: a message box, a log file beside
// the executable that describes the voices and every file found there, and the end of the
// process.
#pragma once

#include <string>

// Shows the message (format with one "%s" filled from argument, or format itself when argument
// is null) in a box titled "エラー", rewrites hinarekota_log.txt, destroys the main window and
// ends the process with code 0. Never returns.
[[noreturn]] void fatal_error(const char* format, const char* argument);

// Adds to log the listing lines of a folder and, one level deeper each, of its subfolders: depth
// spaces, then "-name" for a folder or "name" for a file. Links and junctions are listed but
// not followed, and folders whose path would not fit in 260 bytes are not opened, so the
// listing always ends.
void list_folder_tree(std::string& log, const char* folder, int depth);
