// Shift-JIS text: the program's texts are its own Shift-JIS bytes; these convert them for logs
// and test output.
#pragma once

#include <string>
#include <string_view>

// True for the first byte of a two-byte Shift-JIS character.
inline bool sjis_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Shift-JIS (code page 932) to UTF-8, for logs and test output; undecodable bytes become '?'.
std::string sjis_to_utf8(std::string_view sjis);
// UTF-8 to Shift-JIS; characters without a Shift-JIS form become '?'.
std::string utf8_to_sjis(std::string_view utf8);
