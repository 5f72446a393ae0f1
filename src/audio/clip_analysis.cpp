// Head and tail silence of clips and WAV files.
#include "audio/clip_analysis.h"

#include <vector>

#include "audio/pcm.h"
#include "audio/wav_file.h"
#include "platform/platform.h"
#include "settings/settings.h"

int64_t silence_threshold(int bits, double threshold)
{
    if (!pcm_width_supported(bits)) return 0;
    long double t = (long double)full_scale(bits) * threshold;
    // A hand-edited THRESHOLD may be anything; keep the conversion defined.
    if (!(t > -4e18L && t < 4e18L)) return t > 0 ? INT64_MAX : INT64_MIN;
    return int64_t(t);
}

int32_t find_first_loud(const uint8_t* buffer, int32_t limit, int bits, int channels, int64_t threshold)
{
    int32_t frame = frame_size(bits, channels);
    if (limit <= 0) return 0;
    if (frame == 0) return limit;
    int64_t offset = 0;
    for (; offset < limit; offset += frame)
        if (frame_level(buffer, offset, bits, channels) >= threshold) return int32_t(offset);
    return int32_t(offset);
}

int32_t find_last_loud(const uint8_t* buffer, int32_t start, int bits, int channels, int64_t threshold)
{
    int32_t frame = frame_size(bits, channels);
    if (frame == 0) return start < 0 ? start : -1;
    int64_t offset = start;
    for (; offset >= 0; offset -= frame)
        if (frame_level(buffer, offset, bits, channels) >= threshold) return int32_t(offset);
    return int32_t(offset);
}

int read_wav_file(const char* path, double* head, double* tail, double* total, int32_t* channels,
                  int32_t* sample_rate, int32_t* bits)
{
    FILE* file = open_file(path, "rb");
    if (!file) return 0;
    int32_t ch = 0, rate = 0, width = 0;
    int32_t declared = find_wav_data(file, &ch, &rate, &width);
    if (declared == 0) {
        fclose(file);
        return 0;
    }
    if (channels) *channels = ch;
    if (sample_rate) *sample_rate = rate;
    if (bits) *bits = width;

    int64_t threshold = silence_threshold(width, g_settings.threshold);
    int32_t frame = frame_size(width, ch);
    int64_t bytes_per_second = (int64_t(width) * rate * ch) / 8;
    // A format the program cannot measure (no frames, no time) is not a usable clip.
    if (frame == 0 || bytes_per_second <= 0) {
        fclose(file);
        return 0;
    }

    int32_t len = wav_data_present(file, declared);
    std::vector<uint8_t> block(size_t(len) + frame, 0);
    size_t got = fread(block.data(), 1, size_t(len), file);
    (void)got;  // a short read leaves zeros
    fclose(file);

    // The block has a frame of zeros beyond len, so a partial last frame reads inside it.
    int32_t head_offset = len > 0 ? find_first_loud(block.data(), len, width, ch, threshold) : 0;
    int32_t tail_offset = find_last_loud(block.data(), len - frame, width, ch, threshold);
    double bps = double(bytes_per_second);
    if (head) *head = head_offset / bps;
    if (tail) *tail = tail_offset / bps;
    if (total) *total = len / bps;
    return 1;
}
