// Shift-JIS conversions on Linux, through iconv.
#include <iconv.h>

#include <cerrno>

#include "platform/platform.h"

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
