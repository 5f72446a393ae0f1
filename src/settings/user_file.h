// Rewriting a file the user keeps (settings, card sets, reading order and position, corrections).
#pragma once

#include <string>

// Replaces the whole file at path by bytes, in one step: the bytes go to a new file beside it
// (path + ".new"), which is flushed to the disk and then renamed over the old one. If anything
// fails, the old file is left exactly as it was, the new file is removed and false is returned.
bool write_user_file(const char* path, const std::string& bytes);
