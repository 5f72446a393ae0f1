// The studio's import: a folder of WAV files, one per verse, becomes recordings of a voice.
//
// A file names its verse by its ending: the card as three digits, "_", the half (1 upper,
// 2 lower) and ".wav" in any letter case, after any prefix or none ("001_1.wav",
// "reader_001_1.WAV"). Each is read, trimmed and encoded as a recorded take is.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "audio/pcm.h"
#include "voices/studio.h"

// The verse (studio list index) a file's name gives, or -1 for a name of no verse.
int import_file_verse(const std::string& file_name);

// One file to bring in.
struct ImportItem {
    std::string file;  // its name in the folder
    int verse;         // its studio list index
    bool replaces;     // the voice already has a recording of the verse
};

// What an import will do, before anything is written: the files to bring in, in verse order, and
// the report's lines for the files left out by their names.
struct ImportPlan {
    std::string folder;
    std::vector<ImportItem> items;
    std::vector<std::string> report;
};
// Plans the import of the folder into the voice: files named for no verse or like a Windows
// device, and a second file for a verse already taken by another, go to the report; subfolders
// are passed over. false when the folder cannot be read.
bool plan_import(const std::string& folder, const StudioVoice& voice, ImportPlan* plan);
// How many planned files would replace a recording the voice has.
size_t import_replacements(const ImportPlan& plan);
// Leaves out the planned files that would replace a recording (the player keeps them), noting
// them in the report.
void keep_existing_recordings(ImportPlan* plan);

// How bringing in one file ended.
enum ImportResult {
    IMPORT_WRITTEN,
    IMPORT_UNREADABLE,
    IMPORT_NOT_WAV,
    IMPORT_NOT_PCM16,
    IMPORT_OTHER_FORMAT,  // 16-bit PCM, but not in the voice's format
    IMPORT_TOO_LONG,
    IMPORT_SILENT,        // empty, or nothing reaches the threshold
    IMPORT_NOT_WRITTEN,   // the recording could not be written (the old one is whole)
};
// The report's line for a file that was not brought in; empty for IMPORT_WRITTEN.
std::string import_report_line(const std::string& file, ImportResult result);

// Brings in one planned file: reads it, checks its format against the voice's (format; when
// format_known is false, the first file read sets it), trims and writes it. Runs on the import's
// own thread: it touches only the files and its arguments.
ImportResult import_file(const ImportPlan& plan, const ImportItem& item, const StudioVoice& voice,
                         PcmFormat* format, bool* format_known, double threshold);

// What a whole import did.
struct ImportOutcome {
    size_t written = 0;
    std::vector<std::string> report;  // the plan's lines, then one per file not brought in
    bool cancelled = false;
};
// Brings in every planned file in turn, calling progress(done, total) after each, and stops
// between two files when cancel is set. The import's thread runs this on a copy of its inputs.
ImportOutcome run_import(const ImportPlan& plan, const StudioVoice& voice, PcmFormat format, bool format_known,
                         double threshold, const std::atomic<bool>& cancel,
                         const std::function<void(size_t done, size_t total)>& progress);
