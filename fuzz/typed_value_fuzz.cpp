// A number typed into a window (the 空札 count, a reading setting): the first byte picks the
// decimal places (0 to 3), the rest is the text (up to its first NUL byte, as a window gives it).
//
// Invariants: a value taken lies in the range; written back with its decimal places it is taken
// again as the same value; the same text in full-width digits is taken the same way.
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "settings/typed_value.h"

// The value written with its decimal places ("1.37").
static std::string written(int32_t units, int decimals)
{
    int32_t scale = 1;
    for (int i = 0; i < decimals; i++) scale *= 10;
    char text[32];
    if (decimals == 0)
        snprintf(text, sizeof text, "%d", (int)units);
    else
        snprintf(text, sizeof text, "%d.%0*d", (int)(units / scale), decimals, (int)(units % scale));
    return text;
}

// The text with every half-width digit and point made full-width (Shift-JIS).
static std::string full_width(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            out += '\x82';
            out += (char)(0x4F + (c - '0'));
        } else if (c == '.') {
            out += "\x81\x44";
        } else {
            out += c;
        }
    }
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int decimals = data[0] % 4;
    const std::string text = fuzz_text(data + 1, size - 1);
    const int32_t maximum = 60000;
    int32_t units = -1;
    if (!read_typed_value(text, decimals, 0, maximum, &units)) return 0;
    fuzz_expect(units >= 0 && units <= maximum, "a value taken lies in the range");
    int32_t again = -1;
    fuzz_expect(read_typed_value(written(units, decimals), decimals, 0, maximum, &again) && again == units,
                "the value written back is taken as the same value");
    fuzz_expect(read_typed_value(full_width(text), decimals, 0, maximum, &again) && again == units,
                "full-width digits are taken as the same value");
    return 0;
}
