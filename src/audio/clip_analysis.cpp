// Head and tail silence of clips and WAV files.
#include "audio/clip_analysis.h"

#include <vector>

#include "audio/pcm.h"
#include "audio/wav_file.h"

int64_t silence_threshold(int bits, double threshold)
{
    if (!pcm_width_supported(bits)) return 0;
    long double t = (long double)full_scale(bits) * threshold;
    // A hand-edited THRESHOLD may be anything; keep the conversion defined.
    if (!(t > -4e18L && t < 4e18L)) return t > 0 ? INT64_MAX : INT64_MIN;
    return int64_t(t);
}

// The level of the 16-bit frame at p, as frame_level gives it: the scans below run over the
// silence before and after the voice of every clip, and a call per frame made them a fiftieth of
// a clip's preparation.
static inline int32_t level_16(const uint8_t* p, int channels)
{
    int32_t m0 = int16_t(uint16_t(p[0] | p[1] << 8));
    if (m0 < 0) m0 = -m0;
    if (channels == 1) return m0;
    int32_t m1 = int16_t(uint16_t(p[2] | p[3] << 8));
    if (m1 < 0) m1 = -m1;
    return (m0 + m1) >> 1;
}

int32_t find_first_loud(const uint8_t* buffer, int32_t limit, int bits, int channels, int64_t threshold)
{
    int32_t frame = frame_size(bits, channels);
    if (limit <= 0) return 0;
    if (frame == 0) return limit;
    int64_t offset = 0;
    if (bits == 16) {
        for (; offset < limit; offset += frame)
            if (level_16(buffer + offset, channels) >= threshold) return int32_t(offset);
        return int32_t(offset);
    }
    for (; offset < limit; offset += frame)
        if (frame_level(buffer, offset, bits, channels) >= threshold) return int32_t(offset);
    return int32_t(offset);
}

int32_t find_last_loud(const uint8_t* buffer, int32_t start, int bits, int channels, int64_t threshold)
{
    int32_t frame = frame_size(bits, channels);
    if (frame == 0) return start < 0 ? start : -1;
    int64_t offset = start;
    if (bits == 16) {
        for (; offset >= 0; offset -= frame)
            if (level_16(buffer + offset, channels) >= threshold) return int32_t(offset);
        return int32_t(offset);
    }
    for (; offset >= 0; offset -= frame)
        if (frame_level(buffer, offset, bits, channels) >= threshold) return int32_t(offset);
    return int32_t(offset);
}

int read_wav_file(const char* path, double threshold, double* head, double* tail, double* total, int32_t* channels,
                  int32_t* sample_rate, int32_t* bits)
{
    PcmFormat format;
    std::vector<uint8_t> block;
    if (!read_wav_pcm(path, &format, &block)) return 0;
    return measure_pcm(format, block, threshold, head, tail, total, channels, sample_rate, bits);
}

int measure_pcm(const PcmFormat& format, std::vector<uint8_t>& block, double threshold, double* head, double* tail,
                double* total, int32_t* channels, int32_t* sample_rate, int32_t* bits)
{
    const int32_t ch = format.channels, rate = format.sample_rate, width = format.bits_per_sample;
    if (channels) *channels = ch;
    if (sample_rate) *sample_rate = rate;
    if (bits) *bits = width;

    int64_t level = silence_threshold(width, threshold);
    int32_t frame = frame_size(width, ch);
    int64_t bytes_per_second = (int64_t(width) * rate * ch) / 8;
    // A format the program cannot measure (no frames, no time) is not a usable clip.
    if (frame == 0 || bytes_per_second <= 0) return 0;

    const int32_t len = int32_t(block.size());
    // A frame of zeros beyond len, so that a partial last frame reads inside the block.
    block.resize(block.size() + size_t(frame), 0);
    int32_t head_offset = len > 0 ? find_first_loud(block.data(), len, width, ch, level) : 0;
    int32_t tail_offset = find_last_loud(block.data(), len - frame, width, ch, level);
    double bps = double(bytes_per_second);
    if (head) *head = head_offset / bps;
    if (tail) *tail = tail_offset / bps;
    if (total) *total = len / bps;
    return 1;
}
