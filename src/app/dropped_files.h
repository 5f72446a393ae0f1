// The report on WAV files dropped onto the main window: the format of each and the silence at
// its start and end.
#pragma once

#include <string>
#include <vector>

// At most this many files are described one by one; a longer drop ends with a count of the rest,
// so that the report still fits on the screen.
enum { DROPPED_FILES_SHOWN = 30 };

// The report text for the dropped files (Shift-JIS paths, in drop order). A file that cannot be
// read as a WAV file gets its name line alone; its reader has already said what is wrong with it.
std::string dropped_file_report(const std::vector<std::string>& paths);
// Shows the report in a box owned by the main window.
void report_dropped_files(const std::vector<std::string>& paths);
