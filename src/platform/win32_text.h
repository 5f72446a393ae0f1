// Shift-JIS and UTF-16, for the Win32 half of the platform layer and the Windows program.
#pragma once

#include <string>
#include <string_view>

std::wstring sjis_to_wide(std::string_view sjis);
std::string wide_to_sjis(std::wstring_view wide);
