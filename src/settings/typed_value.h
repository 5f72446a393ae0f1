// Numbers a player types into a window (the 空札 count, the reading settings), read the same way
// everywhere: Shift-JIS text, half- or full-width.
#pragma once

#include <cstdint>
#include <string>

// Reads a typed number in units of its last decimal place (`decimals` of them: 137 for "1.37" at
// 2): blanks (space, tab, full-width space) around it, half- or full-width digits, and, when
// `decimals` is above 0, one decimal point ("." or "．") followed by at most `decimals` digits.
// false for anything else (empty text, a sign, letters, more decimal places) and for a value
// outside minimum..maximum.
bool read_typed_value(const std::string& text, int decimals, int32_t minimum, int32_t maximum, int32_t* units);
