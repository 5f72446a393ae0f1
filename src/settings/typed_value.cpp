#include "settings/typed_value.h"

// The value of a digit at `at` (half-width, or full-width: 0x82 0x4F..0x58) and its size in
// bytes; -1 for anything else.
static int digit_at(const std::string& text, size_t at, size_t* size)
{
    unsigned char c = (unsigned char)text[at];
    *size = 1;
    if (c >= '0' && c <= '9') return c - '0';
    if (c == 0x82 && at + 1 < text.size()) {
        *size = 2;
        unsigned char second = (unsigned char)text[at + 1];
        if (second >= 0x4F && second <= 0x58) return second - 0x4F;
    }
    return -1;
}

// The size of the blank (space, tab, full-width space) at `at`, or 0.
static size_t blank_at(const std::string& text, size_t at)
{
    unsigned char c = (unsigned char)text[at];
    if (c == ' ' || c == '\t') return 1;
    if (c == 0x81 && at + 1 < text.size() && (unsigned char)text[at + 1] == 0x40) return 2;
    return 0;
}

// The size of the decimal point ("." or full-width "．") at `at`, or 0.
static size_t point_at(const std::string& text, size_t at)
{
    unsigned char c = (unsigned char)text[at];
    if (c == '.') return 1;
    if (c == 0x81 && at + 1 < text.size() && (unsigned char)text[at + 1] == 0x44) return 2;
    return 0;
}

bool read_typed_value(const std::string& text, int decimals, int32_t minimum, int32_t maximum, int32_t* units)
{
    size_t at = 0, size;
    while (at < text.size() && (size = blank_at(text, at)) > 0) at += size;
    int64_t value = 0;
    int digits = 0, places = -1;
    int digit;
    for (; at < text.size(); at += size) {
        if (decimals > 0 && places < 0 && (size = point_at(text, at)) > 0) {
            places = 0;
            continue;
        }
        if ((digit = digit_at(text, at, &size)) < 0) break;
        if (places >= 0 && ++places > decimals) return false;
        value = value * 10 + digit;
        // Past any range a window offers: a huge number is out of range, never wrapped round.
        if (value > 1000000000) return false;
        digits++;
    }
    while (at < text.size() && (size = blank_at(text, at)) > 0) at += size;
    if (digits == 0 || at != text.size()) return false;
    for (int i = places < 0 ? 0 : places; i < decimals; i++) value *= 10;
    if (value < minimum || value > maximum) return false;
    *units = (int32_t)value;
    return true;
}
