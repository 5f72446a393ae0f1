#include "audio/take_wav.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/take.h"
#include "platform/files.h"

static uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

static uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The format tags of integer PCM: plain, and the extensible form whose sub-format GUID begins
// with the plain tag.
enum { TAG_PCM = 1, TAG_EXTENSIBLE = 0xFFFE };

// Judges a "fmt " chunk's body and fills format; TAKE_WAV_OK when it is a take's format.
static TakeWavRead read_format(const uint8_t* body, uint32_t size, PcmFormat* format)
{
    if (size < 16) return TAKE_WAV_NOT_WAV;
    const uint16_t tag = le16(body), channels = le16(body + 2), align = le16(body + 12), bits = le16(body + 14);
    const uint32_t rate = le32(body + 4);
    format->channels = channels;
    format->sample_rate = int32_t(rate > 0x7FFFFFFF ? 0x7FFFFFFF : rate);
    format->bits_per_sample = bits;
    bool pcm = tag == TAG_PCM || (tag == TAG_EXTENSIBLE && size >= 40 && le16(body + 24) == TAG_PCM);
    if (!pcm || bits != 16 || channels < 1 || channels > 2 || rate < 8000 || rate > 192000 || align != 2 * channels)
        return TAKE_WAV_NOT_PCM16;
    return TAKE_WAV_OK;
}

TakeWavRead read_take_wav(const char* path, PcmFormat* format, std::vector<int16_t>* samples)
{
    samples->clear();
    FILE* file = open_file(path, "rb");
    if (!file) return TAKE_WAV_UNREADABLE;
    TakeWavRead result = TAKE_WAV_NOT_WAV;
    uint8_t head[12];
    if (fread(head, 1, 12, file) == 12 && memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WAVE", 4) == 0) {
        bool have_format = false;
        // The chunks in turn: each is an id, a size and a body, padded to an even length.
        uint8_t chunk[8];
        while (fread(chunk, 1, 8, file) == 8) {
            const uint32_t size = le32(chunk + 4);
            if (memcmp(chunk, "fmt ", 4) == 0 && !have_format) {
                uint8_t body[40] = {0};
                const uint32_t want = size < 40 ? size : 40;
                if (fread(body, 1, want, file) != want) break;
                result = read_format(body, size, format);
                if (result != TAKE_WAV_OK) break;
                have_format = true;
                if (file_seek(file, int64_t(size - want) + (size & 1), SEEK_CUR) != 0) break;
                result = TAKE_WAV_NOT_WAV;  // until the data is read
                continue;
            }
            if (memcmp(chunk, "data", 4) == 0) {
                if (!have_format) break;  // data before its format: not a file to guess at
                // What the chunk claims against what the file holds, before its length: a file
                // cut short is no whole recording, however long it claims to be.
                const int64_t at = file_tell(file);
                if (at < 0 || file_seek(file, 0, SEEK_END) != 0) break;
                const int64_t held = file_tell(file) - at;
                if (file_seek(file, at, SEEK_SET) != 0 || int64_t(size) > held) break;
                const size_t frame = 2 * size_t(format->channels);
                const size_t frames = size / frame;
                if (frames > take_max_frames(*format)) {
                    result = TAKE_WAV_TOO_LONG;
                    break;
                }
                if (frames == 0) {
                    result = TAKE_WAV_EMPTY;
                    break;
                }
                samples->resize(frames * size_t(format->channels));
                if (fread(samples->data(), frame, frames, file) != frames) {
                    samples->clear();  // the file ends inside its data: cut short
                    break;
                }
                // The bytes are little-endian, as on the machines the program runs on.
                result = TAKE_WAV_OK;
                break;
            }
            if (file_seek(file, int64_t(size) + (size & 1), SEEK_CUR) != 0) break;
        }
    } else if (ferror(file)) {
        result = TAKE_WAV_UNREADABLE;
    }
    fclose(file);
    return result;
}
