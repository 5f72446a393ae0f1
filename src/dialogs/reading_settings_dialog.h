// The rules of the 読み上げの設定 window (設定 menu, template 114): the timing settings a player
// tunes, each typed or stepped with its up-down control, tried with 試す before they are applied,
// and applied by OK at once and written into config.txt in one rewrite (only the lines of the
// changed keys).
// Cancel changes nothing. The window is modal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_handle.h"

enum {
    READING_SETTINGS_ROWS = 7,
    READING_SETTINGS_FIRST_VALUE = 1611,  // the edit of row i is 1611 + i
    READING_SETTINGS_FIRST_SPIN = 1621,   // its up-down control 1621 + i
    READING_SETTINGS_TRY = 1631,          // "試す"
};

// A setting of the window: its config.txt key, its name in the window and its messages, its unit,
// and its range and step in units of its last decimal place (0.01 s for MA_SIMONOKU).
struct ReadingSettingRow {
    const char* key;
    const char* name;
    const char* unit;
    int decimals;
    int32_t minimum, maximum, step;
};
// In the order of the window: MA_SIMONOKU, BUTTON_TO_READ, DEFAULT_AUTOREAD, KAMINOKU_FADEIN,
// SIMONOKU_FADEOUT, THRESHOLD, LEAD_IN_SILENCE.
extern const ReadingSettingRow READING_SETTING_ROWS[READING_SETTINGS_ROWS];

// Reads a typed value of the row in units of its last decimal place: blanks (half- or full-width)
// around it, half- or full-width digits, one decimal point ("." or "．") followed by no more
// decimal places than the row shows. false for anything else (empty, a sign, letters, more
// decimals) and for a value outside the row's range.
bool read_setting_value(const ReadingSettingRow& row, const std::string& text, int32_t* units);
// The value as the window shows it and config.txt keeps it: "1.37", "0.5", "4000", "0.010".
std::string setting_value_text(const ReadingSettingRow& row, int32_t units);

// The window's record, kept from its opening to its end.
struct ReadingSettingsDialogData {
    // The texts the edits showed when the window opened: a row whose text is still the same is
    // left as it is, even when config.txt holds its value with more decimal places than the
    // window shows.
    std::string opening_texts[READING_SETTINGS_ROWS];
};

// Opening: each edit shows its setting's value as it is now, kept in the record.
void reading_settings_init(WindowHandle dialog, ReadingSettingsDialogData* data);
// An up-down control was pressed: `delta` steps up (positive) or down. The row's value (or, when
// its text cannot be read, the value it had when the window opened) moves by the steps, kept
// inside the range.
void reading_settings_spin(WindowHandle dialog, int spin, int delta);
// A command of the window: OK, Cancel (Esc, the close box) and 試す. OK applies the changed rows
// and writes their lines of config.txt in one rewrite (a message when it cannot be: the values
// hold all the same); 試す hands the window's values to the reading, refused while it reads.
void reading_settings_command(WindowHandle dialog, const ReadingSettingsDialogData& data, int id, int notification);
