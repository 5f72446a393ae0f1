// Pitch change by resampling: the clip is read at a different rate and played at the unchanged
// sample rate, like a tape played faster or slower.
#pragma once

#include <cstdint>

// Length in bytes of resample_pcm's output: trunc(ratio x source length), rounded down to whole
// frames; 0 when there is nothing to write, or when the result would not fit in 32 bits.
int32_t resample_output_length(int32_t source_len, double ratio, int bits, int channels);

// Resamples source (source_len bytes) by ratio (> 0; below 1 shortens the clip and raises its
// pitch) into destination (destination_len bytes), with a four-point cubic (Lagrange)
// interpolation. Writes resample_output_length bytes, or only the whole frames that fit in
// destination_len when that is less. Returns the number of bytes written.
int32_t resample_pcm(const uint8_t* source, int32_t source_len, uint8_t* destination, int32_t destination_len,
                     double ratio, int bits, int channels);
