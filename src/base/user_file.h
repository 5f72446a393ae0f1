// Rewriting a file the user keeps (settings, card sets, reading order and position, corrections).
#pragma once

#include <string>

// Replaces the whole file at path by bytes, in one step: the bytes go to a new file beside it
// (user_file_temporary_path), which is flushed to the disk and then renamed over the old one. If
// anything fails, the old file is left exactly as it was, the new file is removed and false is
// returned. A new file left behind by a process killed half-way is overwritten by the next save.
bool write_user_file(const char* path, const std::string& bytes);

// The new file a save writes first: the same folder, and the file's name with its last character
// replaced by '~' (by '_' when it already is '~'), so "config.txt" becomes "config.tx~". It is
// never longer than the path itself, in Shift-JIS bytes, UTF-16 units or UTF-8 bytes, so a file
// that can be named can also be saved. Empty when the path names no file (it ends in a
// separator, or is empty).
std::string user_file_temporary_path(const char* path);
