// The active reader voice and the names of its clip files, which every part of the program reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/app_paths.h"

enum {
    COMMAND_CHECK_VOICES = 2001,  // "チェック(&C)"; the voice items stand above it
    COMMAND_FIRST_VOICE = 2002,   // the voice at index 0
    COMMAND_LAST_VOICE = 2040,    // the 39th voice: no more can be chosen
    MAX_VOICES = COMMAND_LAST_VOICE - COMMAND_FIRST_VOICE + 1,
};

// The voice folder names without their "@" (Shift-JIS), in the order they were found.
extern std::vector<std::string> g_yomite_names;
// The index of the active voice in g_yomite_names; -1 only while the folders are scanned.
extern int32_t g_current_yomite;
// The active voice's file-name prefix: the name of its "*_000_2.ogg" file before "_000_2.ogg".
extern std::string g_clip_prefix;

// The active voice's folder name, or "" when there is none.
const char* current_yomite_name();

// A voice whose files are named: its folder name without "@" and its file-name prefix.
struct Voice {
    std::string name;
    std::string prefix;
};
// The active voice.
Voice current_voice();

// The path of a clip of the voice: card 0..100, kaminoku (half 1) when nonzero, else simonoku
// (half 2). false, and the buffer emptied, when the path does not fit.
bool voice_clip_path(const Voice& voice, int32_t card, int kaminoku, char (&out)[PATH_SIZE]);
// The same path as text of any length, for the messages about a clip whose path does not fit.
std::string voice_clip_path_text(const Voice& voice, int32_t card, int kaminoku);
// The same of the active voice.
bool clip_path(int32_t card, int kaminoku, char (&out)[PATH_SIZE]);
std::string clip_path_text(int32_t card, int kaminoku);

// How the search for a voice's prelude file ("*_000_2.ogg") ended.
enum PreludeSearch {
    PRELUDE_MISSING,    // no entry of the voice folder ends in "_000_2.ogg", in any letter case
    PRELUDE_NOT_EXACT,  // the first one found has the ending only in other letter case
    PRELUDE_FOUND,
};
// Searches the folder of the voice (its name without "@") the way the system's search for
// "*_000_2.ogg" matches, case-insensitively, and gives the prefix of the first entry found: its
// name before the first exact "_000_2.ogg".
PreludeSearch find_clip_prefix(const char* voice, std::string* prefix);

// Start-up state (tests): no voice, index 0, empty prefix.
void reset_voices();
