#include "reading/beginner_step.h"

#include <cstdint>
#include <vector>

#include "audio/clip_analysis.h"
#include "audio/pcm.h"
#include "base/settings.h"
#include "platform/clock.h"
#include "platform/wave_device.h"
#include "reading/playback_state.h"
#include "reading/reading_clips.h"
#include "reading/wave_output.h"

ClipPair g_beginner_pair;

// The silence between the upper verse and its lower verse, made for each step as it starts.
static std::vector<uint8_t> g_gap;
static ClipBuffer g_gap_buffer;

bool beginner_reading() { return g_settings.beginner_reading != 0; }

uint32_t prepare_beginner_step(int32_t reading_position, int32_t next_position)
{
    uint32_t t0 = tick_count();
    prepare_clip(g_live_pair, next_position, KAMINOKU);
    // After the start the lower verse of the card read last has been heard in its own step.
    prepare_clip(g_live_pair, reading_position == 0 ? 0 : -1, SIMONOKU);
    prepare_clip(g_beginner_pair, next_position, SIMONOKU);
    uint32_t t1 = tick_count();
    return t0 < t1 ? t1 - t0 : 0;
}

// The bytes of silence that put exactly the pause between the last loud frame of the upper verse
// as played and the first loud frame of the lower verse as played (none when the verses' own
// quiet edges are longer than the pause).
static int64_t gap_bytes(const ClipBuffer& upper, const ClipBuffer& lower, const PcmFormat& format)
{
    int bits = format.bits_per_sample, channels = format.channels;
    int32_t frame = frame_size(bits, channels);
    if (frame <= 0 || !upper.data || !lower.data) return 0;
    int64_t threshold = silence_threshold(bits, g_settings.threshold);
    int32_t last = find_last_loud(upper.data, upper.length - frame, bits, channels, threshold);
    int32_t first = find_first_loud(lower.data, lower.length, bits, channels, threshold);
    if (last < upper.start) last = upper.start;
    if (first < lower.start) first = lower.start;
    int64_t pause = (int64_t)(g_settings.ma_simonoku * format.sample_rate) * frame;
    int64_t gap = pause - (upper.length - last) - (first - lower.start);
    return gap > 0 ? gap : 0;
}

bool play_beginner_step(int32_t reading_position)
{
    const PcmFormat& format = g_live_pair.device_format;
    g_gap.assign((size_t)gap_bytes(g_live_pair.kaminoku, g_beginner_pair.simonoku, format), 0);
    if (!g_gap.empty()) fill_silence(g_gap.data(), g_gap.size(), format.bits_per_sample);
    g_gap_buffer.data = g_gap.empty() ? nullptr : g_gap.data();
    g_gap_buffer.start = 0;
    g_gap_buffer.length = (int32_t)g_gap.size();
    WaveItem items[4];
    int count = 0;
    if (reading_position == 0) items[count++] = {&g_live_pair.simonoku, SIMONOKU_HEADER};
    items[count++] = {&g_live_pair.kaminoku, KAMINOKU_HEADER};
    if (g_gap_buffer.data) items[count++] = {&g_gap_buffer, BEGINNER_GAP_HEADER};
    items[count++] = {&g_beginner_pair.simonoku, BEGINNER_LOWER_HEADER};
    g_playback_state = reading_position == 0 ? ReadingSimonoku : ReadingKaminoku;
    return open_wave_items(format, items, count, g_settings.lead_in_silence);
}
