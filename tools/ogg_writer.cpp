/*
 * Encodes the samples fully in memory before opening the target, so a failed encode leaves an
 * existing file untouched.
 */
#include "ogg_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/ogg_encoder.h"
#include "platform/files.h"

bool write_ogg_file(const char* path, const std::vector<int16_t>& samples, int channels, int sample_rate,
                    float quality)
{
    if (channels < 1) return false;
    PcmFormat format;
    format.sample_rate = sample_rate;
    format.channels = channels;
    std::string bytes;
    // Counts whole frames: 11 stereo values give 5.
    if (!encode_ogg(format, samples.data(), samples.size() / size_t(channels), quality, &bytes)) return false;
    FILE* out = open_file(path, "wb");
    if (!out) return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose stands first so that it also runs after a short write.
    return (fclose(out) == 0) && written;
}
