#include "audio/pcm.h"

#include <cstring>

void fill_silence(uint8_t* buffer, size_t len, int bits)
{
    if (buffer && len) memset(buffer, silence_byte(bits), len);
}

int64_t frame_level(const uint8_t* buffer, int64_t offset, int bits, int channels)
{
    if (!pcm_width_supported(bits) || channels <= 0) return 0;
    const uint8_t* p = buffer + offset;
    int64_t m0 = sample_value(p, bits);
    if (m0 < 0) m0 = -m0;
    if (channels == 1) return m0;
    int64_t m1 = sample_value(p + bits / 8, bits);
    if (m1 < 0) m1 = -m1;
    return (m0 + m1) >> 1;
}

// trunc(x) for 0 < x < 2^53, as int64_t(x) gives it. The conversion of a long double
// switches the x87 rounding mode for every call, which made it most of a fade's time (a
// quarter of a whole clip preparation without adjustments). Converted through a double it
// truncates in one SSE instruction; rounding to a double can only reach the next integer
// above x (integers are exact in a double), and that one case is taken back.
static inline int64_t truncate_positive(long double x)
{
    int64_t i = int64_t(double(x));
    if ((long double)i > x) --i;
    return i;
}

int32_t scale_magnitude(int32_t value, long double factor, int bits)
{
    int64_t m = value < 0 ? -int64_t(value) : int64_t(value);
    long double scaled = (long double)m * factor;
    int64_t fs = full_scale(bits);
    // Compare before converting: a huge factor must clamp, not overflow the conversion, and a
    // factor that is not a number gives silence rather than an undefined value.
    int64_t mm = scaled >= (long double)fs ? fs : (scaled > 0 ? truncate_positive(scaled) : 0);
    return value < 0 ? int32_t(-mm) : int32_t(mm);
}
