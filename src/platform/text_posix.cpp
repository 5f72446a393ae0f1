// Shift-JIS conversions on Linux, through iconv.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/posix_text.h"
#include "platform/text.h"

// Converts with iconv; a byte sequence that does not convert becomes one '?' and is skipped.
static std::string convert(std::string_view in, const char* to, const char* from, bool from_sjis)
{
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return std::string(in);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buf[256];
    while (src_left > 0) {
        char* dst = buf;
        size_t dst_left = sizeof buf;
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf, dst - buf);
        if (r == (size_t)-1 && errno != E2BIG) {
            out.push_back('?');
            // Skip one character: a lead byte with its trail byte, or a single byte.
            size_t skip = 1;
            unsigned char c = (unsigned char)*src;
            if (from_sjis && src_left >= 2 && sjis_lead_byte(c)) skip = 2;
            if (!from_sjis)
                while (skip < src_left && ((unsigned char)src[skip] & 0xC0) == 0x80) skip++;
            src += skip;
            src_left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::string sjis_to_utf8(std::string_view sjis) { return convert(sjis, "UTF-8", "CP932", true); }

std::string utf8_to_sjis(std::string_view utf8) { return convert(utf8, "CP932", "UTF-8", false); }

// Converts with iconv, all or nothing: false at the first sequence that does not convert.
static bool convert_strictly(std::string_view in, const char* to, const char* from, std::string* out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return false;
    std::string result;
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    bool ok = true;
    while (ok && src_left > 0) {
        char buf[256];
        char* dst = buf;
        size_t dst_left = sizeof buf;
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        result.append(buf, size_t(dst - buf));
        if (r == (size_t)-1 && errno != E2BIG) ok = false;
    }
    iconv_close(cd);
    if (ok) *out = result;
    return ok;
}

bool utf8_to_sjis_exact(std::string_view utf8, std::string* out)
{
    // The converter maps some characters one way only (U+00A5 to 0x5C, U+301C and U+FF5E alike
    // to 0x8160): only a form that converts back to the same name is exact.
    std::string sjis, back;
    if (!convert_strictly(utf8, "CP932", "UTF-8", &sjis) || !convert_strictly(sjis, "UTF-8", "CP932", &back) ||
        back != utf8)
        return false;
    *out = sjis;
    return true;
}

std::string utf8_to_readable_sjis(std::string_view utf8)
{
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = (unsigned char)utf8[i];
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool whole = n > 0 && i + n <= utf8.size();
        for (size_t k = 1; whole && k < n; k++) whole = ((unsigned char)utf8[i + k] & 0xC0) == 0x80;
        char text[16];
        if (!whole) {
            snprintf(text, sizeof text, "<%02X>", c);
            out += text;
            i++;
            continue;
        }
        std::string sjis;
        if (utf8_to_sjis_exact(utf8.substr(i, n), &sjis)) {
            out += sjis;
        } else {
            uint32_t code = n == 1 ? c : c & (0xFF >> (n + 1));
            for (size_t k = 1; k < n; k++) code = code << 6 | ((unsigned char)utf8[i + k] & 0x3F);
            snprintf(text, sizeof text, "<U+%04X>", (unsigned)code);
            out += text;
        }
        i += n;
    }
    return out;
}
