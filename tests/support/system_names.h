// Files and folders whose names the system gives in its own text (UTF-16 on Windows, UTF-8 on
// Linux), for names that have no Shift-JIS form and so cannot be made through the program's paths.
#pragma once

#include <string>

// Makes the folder utf8_name inside parent (a Shift-JIS path); true on success.
bool make_folder_with_system_name(const std::string& parent, const std::string& utf8_name);
