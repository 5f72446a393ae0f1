/*
 * Recognises a clip by comparing the power of every candidate tone, and cuts samples into runs of
 * sound wherever the quiet lasts long enough.
 */
#include "support/voice_tones.h"

#include <cmath>

// Power of one frequency in the samples (Goertzel).
static double tone_power(const int16_t* x, size_t n, double frequency)
{
    double w = 2.0 * M_PI * frequency / VOICE_TONE_RATE, c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; i++) {
        double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

int strongest_clip_tone(const int16_t* samples, size_t count)
{
    if (count == 0) return -1;
    int best = -1;
    double best_power = -1;
    for (int index = 0; index < VOICE_TONE_CLIPS; index++) {
        double power = tone_power(samples, count, 400.0 + 10.0 * index);
        // Starting from -1, even pure silence with power 0 picks index 0; only empty input gives
        // -1. On a tie the lower index stays.
        if (power > best_power) {
            best_power = power;
            best = index;
        }
    }
    return best;
}

std::vector<LoudRun> loud_runs(const int16_t* samples, size_t count, int64_t min_gap)
{
    std::vector<LoudRun> runs;
    int64_t first = -1, last = -1;
    for (int64_t i = 0; i < (int64_t)count; i++) {
        int32_t v = samples[i];
        if ((v < 0 ? -v : v) < VOICE_LOUD_LEVEL) continue;
        // With min_gap 2205, loud samples at 100 and 2305 share a run; at 2306 there are 2205
        // quiet ones between, and a new run starts.
        if (first >= 0 && i - last > min_gap) {
            runs.push_back({first, last});
            first = -1;
        }
        if (first < 0) first = i;
        last = i;
    }
    // A run is otherwise closed only by a later loud sample, so the last one is added here.
    if (first >= 0) runs.push_back({first, last});
    return runs;
}
