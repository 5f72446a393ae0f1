// Speed change without a change of pitch: PICOLA (pointer interval controlled overlap and
// add), one channel at a time.
#pragma once

#include <cstdint>

// Time-scales source into destination by the compansion rate (output duration / input
// duration: below 1 faster, above 1 slower). The caller fills destination with silence first;
// at most destination_len bytes are written. Rates of 0 or less, or exactly 1, and formats the
// method cannot handle copy the source instead.
void time_scale_pcm(const uint8_t* source, int32_t source_len, uint8_t* destination, int32_t destination_len,
                    double rate, int bits, int channels, int sample_rate);

// Reading side of one running operation: the source block and how far it has been read.
struct SampleSource {
    const uint8_t* data;
    int32_t len;
    int32_t pos;
};

// Writing side of one running operation: the destination block and how far it is written.
struct SampleSink {
    uint8_t* data;
    int32_t len;
    int32_t pos;
};

// PICOLA on one channel of 8- or 16-bit samples. 1 when it ran, 0 when it refused (a rate of 0
// or less or exactly 1, another sample width, a sample rate outside 250..768000 Hz, no memory).
int picola_mono(SampleSource* source, SampleSink* sink, int bits, double rate, int sample_rate);

// The lag in [lo, hi] with the smallest sum of |x[j + d] - x[j]| over j < window (the smaller
// lag on a tie). x holds at least window + hi samples, each within -32768..32767, and window is
// at most 12800, so that the 32-bit sums cannot overflow. lo when hi < lo.
int32_t find_pitch_period(int32_t lo, int32_t hi, int32_t window, const int32_t* x);
// The same search, measuring the lag first (for example the last period found) before the
// others; the answer does not depend on first, which only saves work when it is near the best.
int32_t find_pitch_period_from(int32_t lo, int32_t hi, int32_t window, const int32_t* x, int32_t first);
// The same search in its plain form; the fast ones must always agree with it.
int32_t find_pitch_period_plain(int32_t lo, int32_t hi, int32_t window, const int32_t* x);
