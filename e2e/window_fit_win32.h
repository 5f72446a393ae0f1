// The two parts of window_texts.exe.
#pragma once

#include <string>

// A window text as UTF-8 with tabs, line ends and backslashes escaped (\t, \r, \n, \\).
std::string escaped_field(const wchar_t* text);

// Prints what --fit prints (window_fit_win32.cpp).
void print_fit();
