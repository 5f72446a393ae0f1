// Shift-JIS and UTF-16, for the Win32 half of the platform layer and the Windows program.
#pragma once

#include <string>
#include <string_view>

std::wstring sjis_to_wide(std::string_view sjis);
std::string wide_to_sjis(std::wstring_view wide);
// The exact Shift-JIS form of a UTF-16 name: false (out untouched) when a character has none, or
// only a look-alike (U+00A5 would become a backslash), or the text is not valid UTF-16.
bool wide_to_sjis_exact(std::wstring_view wide, std::string* out);
// A name that has no exact form, for showing: each character without one as "<U+XXXX>".
std::string wide_to_readable_sjis(std::wstring_view wide);
