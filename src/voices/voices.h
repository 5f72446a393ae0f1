// Reader voices: the "@" folders beside the executable, the voice menu and the choice of the
// active voice (the active voice itself and its clip names: base/current_voice.h).
#pragma once

#include <cstdint>
#include <string>

#include "base/current_voice.h"

// Finds the voice folders in base_dir, lists them in the voice menu (before "チェック(&C)",
// then a separator) and chooses the active voice: DEFAULT_YOMITE when a folder has exactly that
// name, otherwise the first. Only the first MAX_VOICES folders found become voices, since no
// more commands are handled. No voice folder is a fatal error. Called once at start-up.
void scan_yomite_folders();
// Lists the voice folders again, as the start-up does, after a voice was added while the program
// runs: the voice menu is rebuilt and the active voice stays the one it was (found by name).
void rescan_yomite_folders();

// Makes the active voice usable: finds its prefix and checks that all 201 required clips exist.
// A voice that is not usable is a fatal error.
void select_voice();
// The voice commands 2002..2040: switches the voice, checks it, loads its adjustment tables and
// asks the open adjustment windows to show them. An id that names no voice is ignored.
void choose_voice_command(int command);
