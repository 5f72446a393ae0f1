// Reader voices: the "@" folders beside the executable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The voice folder names without their "@" (Shift-JIS), in the order they were found.
extern std::vector<std::string> g_yomite_names;
// The index of the active voice in g_yomite_names.
extern int32_t g_current_yomite;

// The active voice's folder name, or "" when there is none.
const char* current_yomite_name();
