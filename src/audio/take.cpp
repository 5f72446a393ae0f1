/*
 * Works out which part of a take to keep, how loud it is, whether it clips and which formats to
 * try. The functions depend on their arguments alone and share no state. trim_take measures whole
 * frames, while peak_dbfs and take_clipped look at single samples whatever their channel, so their
 * count is frames times channels.
 */
#include "audio/take.h"

#include <cmath>

#include "audio/clip_analysis.h"

// Frames in ms milliseconds at the take's rate, rounded.
static size_t frames_in_ms(const PcmFormat& format, int ms)
{
    // 300 ms at 11025 Hz is 3307.5 frames, which gives 3308.
    return size_t(std::llround(double(format.sample_rate) * ms / 1000.0));
}

bool trim_take(const PcmFormat& format, const int16_t* samples, size_t frames, double threshold, TakeSpan* span)
{
    *span = TakeSpan();
    const int channels = format.channels;
    if (channels < 1 || format.bits_per_sample != 16) return false;
    const int64_t loud = silence_threshold(16, threshold);
    // The level of a frame as the reading measures it.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(samples);
    const int64_t frame_bytes = 2 * int64_t(channels);
    auto level = [&](size_t frame) { return frame_level(bytes, int64_t(frame) * frame_bytes, 16, channels); };
    size_t first = 0;
    while (first < frames && level(first) < loud) ++first;
    // Also catches an empty take, so frames - 1 below cannot wrap.
    if (first == frames) return false;
    // The backward scan needs no lower bound: it stops at first at the latest, which is loud.
    size_t last = frames - 1;
    while (level(last) < loud) --last;
    const size_t lead = frames_in_ms(format, TAKE_LEAD_MS), trail = frames_in_ms(format, TAKE_TRAIL_MS);
    // Compared before subtracting, since unsigned frame counts would wrap: at 44.1 kHz the lead is
    // 13230 frames, so a first loud frame of 5000 gives 0.
    span->first = first > lead ? first - lead : 0;
    span->end = frames - (last + 1) > trail ? last + 1 + trail : frames;
    return true;
}

double peak_dbfs(const int16_t* samples, size_t count)
{
    int32_t peak = 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t m = samples[i] < 0 ? -int32_t(samples[i]) : samples[i];
        if (m > peak) peak = m;
    }
    // Zero has no logarithm; a count of 0 ends here too.
    if (peak == 0) return TAKE_SILENT_DBFS;
    const double db = 20.0 * std::log10(double(peak) / 32767.0);
    // A sample of -32768 has magnitude 32768, just over the divisor, so its level is capped at 0.
    return db > 0.0 ? 0.0 : (db < TAKE_SILENT_DBFS ? TAKE_SILENT_DBFS : db);
}

bool take_clipped(const int16_t* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (samples[i] >= 32767 || samples[i] <= -32768) return true;
    return false;
}

size_t take_max_frames(const PcmFormat& format) { return size_t(format.sample_rate) * TAKE_MAX_SECONDS; }

std::vector<PcmFormat> take_format_candidates()
{
    static const int32_t rates[] = {44100, 48000, 32000, 22050, 16000, 11025, 8000};
    std::vector<PcmFormat> formats;
    for (int32_t channels = 1; channels <= 2; ++channels)
        for (int32_t rate : rates) {
            PcmFormat format;
            format.bits_per_sample = 16;
            format.sample_rate = rate;
            format.channels = channels;
            formats.push_back(format);
        }
    return formats;
}
