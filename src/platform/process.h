// The process: its start, its end, and its standard error.
#pragma once

#include <string>

// Ends the process at once with the exit code; nothing after it runs.
[[noreturn]] void end_process(int code);

// The executable's full file name as Shift-JIS. Empty when the system name cannot be given in
// Shift-JIS without loss (a character with no Shift-JIS form), since such a name would name
// another file.
std::string executable_file_name();
// Makes the folder the process's current directory; false when that fails.
bool set_current_folder(const char* folder);
// Takes the named system-wide guard that keeps a second copy of the program from running; false
// when another process holds it (this process then holds nothing).
bool acquire_single_instance(const char* name);
// Lets the guard go, at the end of the program.
void release_single_instance();
// Opens a document (guide.html) in the program the user has chosen for its kind (the browser);
// false when none could be started.
bool open_document(const char* path);

// Writes one line (given without its end, Shift-JIS like every text of the program) to the
// process's standard error, for whoever keeps it: a console shows it, a file or pipe gets it
// as UTF-8, so that a log reads it in any locale. Nothing happens when the process has none,
// as a program started from the desktop usually has not.
void write_error_line(const char* line);
