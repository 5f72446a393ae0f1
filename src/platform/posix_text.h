// Names from the Linux file system (UTF-8) in the program's Shift-JIS, for the POSIX half of the
// platform layer.
#pragma once

#include <string>
#include <string_view>

// The exact Shift-JIS form of a UTF-8 name: false (out untouched) when a character has none, or
// only a look-alike (U+00A5 would become a backslash), or the bytes are not UTF-8.
bool utf8_to_sjis_exact(std::string_view utf8, std::string* out);
// A name that has no exact form, for showing: each character without one as "<U+XXXX>" (a byte
// that is not UTF-8 as "<XX>").
std::string utf8_to_readable_sjis(std::string_view utf8);
