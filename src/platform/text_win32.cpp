// Shift-JIS conversions on Windows, through code page 932 whatever the system's locale is.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32_text.h"

std::wstring sjis_to_wide(std::string_view sjis)
{
    if (sjis.empty()) return std::wstring();
    int n = MultiByteToWideChar(932, 0, sjis.data(), (int)sjis.size(), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(932, 0, sjis.data(), (int)sjis.size(), w.data(), n);
    return w;
}

std::string wide_to_sjis(std::wstring_view wide)
{
    if (wide.empty()) return std::string();
    int n = WideCharToMultiByte(932, 0, wide.data(), (int)wide.size(), nullptr, 0, "?", nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(932, 0, wide.data(), (int)wide.size(), s.data(), n, "?", nullptr);
    return s;
}

std::string sjis_to_utf8(std::string_view sjis)
{
    std::wstring w = sjis_to_wide(sjis);
    if (w.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr);
    return s;
}

std::string utf8_to_sjis(std::string_view utf8)
{
    if (utf8.empty()) return std::string();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), w.data(), n);
    return wide_to_sjis(w);
}
