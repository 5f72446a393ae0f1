// Fades and gain share one loop over the frames of a range; only the factor differs. Each runs
// once or twice per clip, over a tenth or a fifth of a second.
#include "audio/fades.h"

#include "audio/pcm.h"

// Narrows [start, end) to whole frames of f bytes; false when nothing is left.
static bool whole_frame_range(int32_t* start, int32_t* end, int32_t f)
{
    if (f > 1) {
        if (*start <= 0)
            *start = 0;
        else if (*start % f != 0)
            *start += f - *start % f;
        *end -= *end % f;
    }
    return *start >= 0 && *start < *end;
}

void scale_range_plain(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels, FadeKind kind,
                       double gain)
{
    int32_t f = frame_size(bits, channels);
    if (f == 0 || !buffer || !whole_frame_range(&start, &end, f)) return;
    const int32_t n = end - start;
    const int bytes = bits / 8;
    int64_t k = 0;
    for (int64_t offset = start; offset < end; offset += f, ++k) {
        long double factor;
        switch (kind) {
        case FADE_OUT: factor = (long double)(n - k * f) / n; break;
        case FADE_IN: factor = (long double)(k * f) / n; break;
        default: factor = gain; break;
        }
        uint8_t* p = buffer + offset;
        for (int c = 0; c < channels; ++c, p += bytes) store_sample(p, bits, scale_magnitude(sample_value(p, bits), factor, bits));
    }
}

// The 16-bit range of `frames` frames at p, with the factor in double precision and no division:
// (n - k x f) x (1 / n) for a fade, the gain itself for a gain. The plain rule gives trunc(|v| x F)
// at most 32767, F and the product each rounded to 64 bits; the double y = |v| x factor lies
// within 2^-36 of the exact product (three roundings to 53 bits of a value below 32769), the plain
// rule's within 2^-47. So when y is at least 2^-32 from every integer, both truncate to the same
// integer, and the clamp at 32767 (an integer) agrees as well; a y that close to an integer (a
// factor of 0 or 1, a product that is an integer) takes the plain rule. A zero sample stays 0 and
// a product of 32769 or more is beyond full scale by either. Measured on a fade-out of 0.2 s of
// mono: 23 ns a sample in extended precision (a division a frame, and the conversions of the long
// doubles), 2.6 ns here; the fades of a clip pair took a fifteenth of its preparation.
static void scale_frames_16(uint8_t* p, int64_t frames, int channels, FadeKind kind, int32_t f, int32_t n, double gain)
{
    const double near = 1.0 / 4294967296.0;  // 2^-32
    const double inverse = 1.0 / n;
    for (int64_t k = 0; k < frames; ++k) {
        double factor = kind == GAIN ? gain : kind == FADE_OUT ? double(n - k * f) * inverse : double(k * f) * inverse;
        for (int c = 0; c < channels; ++c, p += 2) {
            int32_t v = int16_t(uint16_t(p[0] | p[1] << 8));
            int32_t m = v < 0 ? -v : v;
            double y = m * factor;
            int32_t scaled;
            if (m == 0) {
                scaled = 0;
            } else if (y >= 32769.0) {
                scaled = 32767;
            } else {
                int32_t t = int32_t(y);
                double fraction = y - t;
                if (fraction >= near && fraction <= 1.0 - near) {
                    scaled = t < 32767 ? t : 32767;
                } else {
                    long double exact = kind == GAIN ? (long double)gain
                                        : kind == FADE_OUT ? (long double)(n - k * f) / n
                                                           : (long double)(k * f) / n;
                    long double product = (long double)m * exact;
                    scaled = product >= 32767.0L ? 32767 : product > 0 ? int32_t(int64_t(product)) : 0;
                }
            }
            int32_t out = v < 0 ? -scaled : scaled;
            p[0] = uint8_t(uint32_t(out));
            p[1] = uint8_t(uint32_t(out) >> 8);
        }
    }
}

void scale_range(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels, FadeKind kind, double gain)
{
    // A gain that is not a number, below 0 or beyond a billion (the product then overflows no
    // double) takes the plain rule, as do the other widths.
    if (bits != 16 || (kind == GAIN && !(gain >= 0 && gain <= 1e9)))
        return scale_range_plain(start, end, buffer, bits, channels, kind, gain);
    int32_t f = frame_size(bits, channels);
    if (f == 0 || !buffer || !whole_frame_range(&start, &end, f)) return;
    scale_frames_16(buffer + start, (end - start) / f, channels, kind, f, end - start, gain);
}

void fade_out_range(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels)
{
    scale_range(start, end, buffer, bits, channels, FADE_OUT, 0);
}

void fade_in_range(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels)
{
    scale_range(start, end, buffer, bits, channels, FADE_IN, 0);
}

void apply_gain(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels, double factor)
{
    if (factor >= 0.99 && factor <= 1.01) return;
    scale_range(start, end, buffer, bits, channels, GAIN, factor);
}
