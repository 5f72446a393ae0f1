// Per-voice correction tables: volume, pitch and speed for every card and verse half, kept in
// replaygain.txt, pitch.txt and speed.txt in the voice's folder.
#pragma once

#include <array>
#include <vector>

enum AdjustmentKind { Volume = 0, Pitch = 1, Speed = 2 };
enum { ADJUSTMENT_KINDS = 3, ADJUSTMENT_ROWS = 101 };

// 101 rows by card number (0 is the prelude poem); element 0 the kaminoku, 1 the simonoku.
typedef std::vector<std::array<double, 2>> AdjustmentTable;

// The file name of each kind, in AdjustmentKind order.
extern const char* const ADJUSTMENT_FILE_NAMES[ADJUSTMENT_KINDS];

// The tables clip preparation reads and the adjustment windows edit (current voice), and the
// copies the windows compare them with to find unsaved changes.
extern AdjustmentTable g_working_tables[ADJUSTMENT_KINDS];
extern AdjustmentTable g_saved_copies[ADJUSTMENT_KINDS];

// Replaces the table by 101 rows of default_value, then fills it from the current voice's file
// of that name (a missing file leaves the defaults).
void load_adjustments(const char* file_name, AdjustmentTable& table, double default_value);
// The same from the file of the voice of that folder name (without "@"), active or not.
void load_voice_adjustments(const char* voice, const char* file_name, AdjustmentTable& table, double default_value);
// Writes every entry that differs from default_value to the current voice's file of that name,
// replacing the file in one step. False when the file could not be written (the old one stays).
bool save_adjustments(const char* file_name, const AdjustmentTable& table, double default_value);
// Loads the three working tables of the current voice, with the default 0.0.
void load_all_adjustments();
