// Fades and gain share one loop over the frames of a range; only the factor differs.
#include "audio/fades.h"

#include "audio/pcm.h"

enum FadeKind { FADE_OUT, FADE_IN, GAIN };

// Scales every frame of [start, end) by the factor of its kind. Runs a few times per clip.
static void scale_range(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels, FadeKind kind,
                        long double gain)
{
    int32_t f = frame_size(bits, channels);
    if (f == 0 || !buffer) return;
    if (f > 1) {
        if (start <= 0)
            start = 0;
        else if (start % f != 0)
            start += f - start % f;
        end -= end % f;
    }
    if (start < 0 || start >= end) return;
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
