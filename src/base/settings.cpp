#include "base/settings.h"

#include <cmath>
#include <cstdlib>

Settings g_settings;

void reset_settings() { g_settings = Settings(); }

// White space as the C library's number readers skip it (the "C" locale's isspace).
static bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int32_t parse_lenient_int(const char* text, const char** end)
{
    const char* p = text;
    while (is_c_space(*p)) p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') {
        if (end) *end = text;
        return 0;
    }
    // The magnitude stops growing just past the 32-bit range, so it never overflows.
    const int64_t limit = int64_t(INT32_MAX) + 1;
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        if (magnitude <= limit) magnitude = magnitude * 10 + (*p - '0');
    if (end) *end = p;
    if (negative) return magnitude >= limit ? INT32_MIN : int32_t(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : int32_t(magnitude);
}

double parse_lenient_real(const char* text, const char** end)
{
    char* stop = nullptr;
    double value = strtod(text, &stop);
    if (stop == text || !std::isfinite(value)) {
        if (end) *end = text;
        return 0.0;
    }
    if (end) *end = stop;
    return value;
}
