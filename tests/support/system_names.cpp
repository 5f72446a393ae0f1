/*
 * Makes a folder from a Shift-JIS parent path and a UTF-8 name, converting the parent to the
 * system's own text and joining the name on afterwards, so that the name never has to pass through
 * Shift-JIS.
 */
#include "support/system_names.h"

#ifdef _WIN32
#include <string>

#include <windows.h>

#include "platform/win32_text.h"

bool make_folder_with_system_name(const std::string& parent, const std::string& utf8_name)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8_name.data(), (int)utf8_name.size(), nullptr, 0);
    std::wstring name(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8_name.data(), (int)utf8_name.size(), name.data(), n);
    return CreateDirectoryW((sjis_to_wide(parent) + L"\\" + name).c_str(), nullptr) != 0;
}
#else
#include <sys/stat.h>

#include "platform/text.h"

bool make_folder_with_system_name(const std::string& parent, const std::string& utf8_name)
{
    // In UTF-8 no byte of a character is a backslash: each one left is a separator.
    std::string path = sjis_to_utf8(parent);
    for (char& c : path)
        if (c == '\\') c = '/';
    // Makes only the last level: the parent must exist, and a folder already there gives false.
    return mkdir((path + "/" + utf8_name).c_str(), 0755) == 0;
}
#endif
