// Shift-JIS conversions on Windows, through code page 932 whatever the system's locale is.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "platform/win32_text.h"

// Moves text between code page 932, UTF-16 and UTF-8, with UTF-16 in the middle: sjis_to_utf8 and
// utf8_to_sjis both pass through a wide string. Each conversion asks the system for the length
// first, then fills a string of that size; the source length is passed explicitly, so no
// terminator is counted. Empty input returns early, because the system calls treat a zero length
// as an error.
std::wstring sjis_to_wide(std::string_view sjis)
{
    if (sjis.empty()) return std::wstring();
    int n = MultiByteToWideChar(932, 0, sjis.data(), (int)sjis.size(), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(932, 0, sjis.data(), (int)sjis.size(), w.data(), n);
    return w;
}

// A character without a Shift-JIS form becomes '?', never a look-alike ("¥" would become a
// backslash).
std::string wide_to_sjis(std::wstring_view wide)
{
    if (wide.empty()) return std::string();
    int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), (int)wide.size(), nullptr, 0, "?", nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), (int)wide.size(), s.data(), n, "?", nullptr);
    return s;
}

bool wide_to_sjis_exact(std::wstring_view wide, std::string* out)
{
    if (wide.empty()) {
        out->clear();
        return true;
    }
    BOOL used_default = FALSE;
    int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), (int)wide.size(), nullptr, 0, nullptr,
                                &used_default);
    // The measuring pass already tells whether a character fell back to the default one, so a name
    // without an exact form is refused before anything is allocated and out keeps its old value.
    if (n <= 0 || used_default) return false;
    std::string s(n, '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), (int)wide.size(), s.data(), n, nullptr, &used_default);
    // Only a form that converts back to the same name is exact, whatever the flags did.
    if (used_default || sjis_to_wide(s) != wide) return false;
    *out = s;
    return true;
}

std::string wide_to_readable_sjis(std::wstring_view wide)
{
    std::string out;
    size_t i = 0;
    while (i < wide.size()) {
        size_t n = 1;
        uint32_t code = wide[i];
        // A high surrogate is joined only with a low one right after it; a lone surrogate stays
        // one unit and is shown by its own number. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            n = 2;
        }
        std::string sjis;
        if (wide_to_sjis_exact(wide.substr(i, n), &sjis)) {
            out += sjis;
        } else {
            // The longest text, "<U+10FFFF>", takes 11 bytes with its terminator.
            char text[16];
            snprintf(text, sizeof text, "<U+%04X>", (unsigned)code);
            out += text;
        }
        i += n;
    }
    return out;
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
