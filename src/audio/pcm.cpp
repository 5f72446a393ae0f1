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

int32_t scale_magnitude(int32_t value, long double factor, int bits)
{
    int64_t m = value < 0 ? -int64_t(value) : int64_t(value);
    long double scaled = (long double)m * factor;
    int64_t fs = full_scale(bits);
    // Compare before converting: a huge factor must clamp, not overflow the conversion, and a
    // factor that is not a number gives silence rather than an undefined value.
    int64_t mm = scaled >= (long double)fs ? fs : (scaled > 0 ? int64_t(scaled) : 0);
    return value < 0 ? int32_t(-mm) : int32_t(mm);
}
