// Reading and rewriting the files the user keeps (settings, card sets, reading order and
// position, corrections).
//
// Files are opened in binary mode and Windows text mode is imitated here, in one place
// (read_text_char): CR LF arrives as a single line feed, and every line written ends in CR LF.
// Ctrl-Z is an ordinary byte.
#pragma once

#include <cstdio>
#include <string>

// Replaces the whole file at path by bytes, in one step: the bytes go to a new file beside it
// (user_file_temporary_path), which is flushed to the disk and then renamed over the old one. If
// anything fails, the old file is left exactly as it was, the new file is removed and false is
// returned. A new file left behind by a process killed half-way is overwritten by the next save.
// While another program holds the old file open (a scanner, a cloud drive's sync), the rename is
// tried again after each of up to SAVE_RETRY_WAITS waits of SAVE_RETRY_WAIT_MS (2 s in all); the
// windows go on painting meanwhile, and no other of the player's commands runs.
bool write_user_file(const char* path, const std::string& bytes);

// The waits of a save whose file is held: short, so that the windows are redrawn promptly, and
// few, so that the whole wait stays well below the time after which the system calls a window
// that does not answer hung.
enum { SAVE_RETRY_WAIT_MS = 50, SAVE_RETRY_WAITS = 40 };

// The new file a save writes first: the same folder, and the file's name with its last character
// replaced by '~' (by '_' when it already is '~'), so "config.txt" becomes "config.tx~". It is
// never longer than the path itself, in Shift-JIS bytes, UTF-16 units or UTF-8 bytes, so a file
// that can be named can also be saved. Empty when the path names no file (it ends in a
// separator, or is empty).
std::string user_file_temporary_path(const char* path);

// Tells the player, in a box over the main window, that config.txt could not be rewritten
// ("コンフィグファイル書き込みエラー"): the change holds in the program, the file stays as it was.
void report_config_write_error();

enum { COMPACT_LINE_MAX = 1000 };  // characters of a line from read_compact_line

// The next character of a file read in text mode: CR LF comes as one line feed. EOF at the end.
int read_text_char(FILE* file);
// The whole file as text mode reads it (CR LF as a line feed); false on a read error.
bool read_text_file(FILE* file, std::string& text);
// The next line of a settings file open for reading (config.txt and the adjustment files), with
// tabs, carriage returns and spaces removed. A line longer than COMPACT_LINE_MAX characters ends
// there; the rest of the physical line is read as the next line. False at end of file (a last
// line without a line feed is delivered; a blank-only one is not).
bool read_compact_line(FILE* file, std::string& line);
// The same lines from the bytes of a whole file, from *pos on: *pos ends after the bytes the line
// was read from (its line end included), so a rewrite can tell which bytes make up each line
// exactly as the reader sees it.
bool next_compact_line(const std::string& bytes, size_t* pos, std::string& line);
