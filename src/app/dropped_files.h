// The report on WAV files dropped onto the main window: the format of each and the silence at
// its start and end.
#pragma once

#include <string>
#include <utility>
#include <vector>

// At most this many files are described one by one; a longer drop ends with a count of the rest,
// so that the report still fits on the screen.
enum { DROPPED_FILES_SHOWN = 30 };

// A dropped file: its Shift-JIS path, or, when the system's name for it has no exact Shift-JIS
// form (exact false), the name as the folder listing shows such names. That file is not opened:
// an approximated name would be another file's.
struct DroppedFile {
    std::string path;
    bool exact = true;
    DroppedFile(std::string path_, bool exact_ = true) : path(std::move(path_)), exact(exact_) {}
};

// The report text for the dropped files (in drop order). A file that cannot be read as a WAV
// file gets its name line alone; its reader has already said what is wrong with it. A file whose
// name cannot be read gets its name line and a line saying so.
std::string dropped_file_report(const std::vector<DroppedFile>& files);
// Shows the report in a box owned by the main window.
void report_dropped_files(const std::vector<DroppedFile>& files);
