// Linear fades and constant gain, in place on a byte range [start, end) of a PCM buffer.
// The range is first narrowed to whole frames (a positive start rounded up, the end rounded
// down); then frame k of the n bytes is scaled by its factor, sample by sample, with the
// magnitude scaling of the sample primitives.
#pragma once

#include <cstdint>

// Factor (n - k x frame) / n: 1 at the first frame, frame / n at the last.
void fade_out_range(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels);
// Factor (k x frame) / n: 0 at the first frame, (n - frame) / n at the last.
void fade_in_range(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels);
// The same factor for every frame (10^(dB/20)); does nothing when 0.99 <= factor <= 1.01.
void apply_gain(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels, double factor);

// Which factor a range is scaled by.
enum FadeKind { FADE_OUT, FADE_IN, GAIN };
// The three above (a gain here without its dead band), as they run.
void scale_range(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels, FadeKind kind, double gain);
// The same in their plain form, every sample in extended precision as the rules state them; the
// fast one must always agree with it.
void scale_range_plain(int32_t start, int32_t end, uint8_t* buffer, int bits, int channels, FadeKind kind,
                       double gain);
