// PCM sample primitives: how bytes become sample values and back, frames, full scale, silence,
// the level of a frame and the scaling of a sample's magnitude.
//
// Samples are little-endian integers: 8-bit PCM is unsigned (the byte minus 128), wider PCM is
// two's complement. The rules are written for 8 and 16 bits; 24- and 32-bit integer PCM follow
// the same rules (full scale 2^(bits-1) - 1). Any other width is unsupported: its frame size is
// 0, its frames are silent and the operations that change samples leave it alone.
#pragma once

#include <cstddef>
#include <cstdint>

struct PcmFormat {
    int32_t bits_per_sample = 16;
    int32_t sample_rate = 22050;
    int32_t channels = 1;
};

// True for the sample widths the program processes: 8, 16, 24 and 32 bits.
inline bool pcm_width_supported(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Bytes of one frame, (bits / 8) x channels; 0 for an unsupported width or no channel.
inline int32_t frame_size(int bits, int channels)
{
    return (pcm_width_supported(bits) && channels > 0) ? (bits / 8) * channels : 0;
}

// 2^(bits-1) - 1: 127 for 8 bits, 32767 for 16 bits.
inline int64_t full_scale(int bits) { return (int64_t(1) << (bits - 1)) - 1; }

// The sample value stored at p.
inline int32_t sample_value(const uint8_t* p, int bits)
{
    switch (bits) {
    case 8: return int32_t(p[0]) - 128;
    case 16: return int16_t(uint16_t(p[0] | (p[1] << 8)));
    case 24: return int32_t(uint32_t(p[0] << 8 | p[1] << 16 | uint32_t(p[2]) << 24)) >> 8;
    case 32: return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    default: return 0;
    }
}

// Stores a sample value (already within range) at p.
inline void store_sample(uint8_t* p, int bits, int32_t value)
{
    uint32_t u = uint32_t(value);
    switch (bits) {
    case 8: p[0] = uint8_t(value + 128); break;
    case 32: p[3] = uint8_t(u >> 24); [[fallthrough]];
    case 24: p[2] = uint8_t(u >> 16); [[fallthrough]];
    case 16: p[1] = uint8_t(u >> 8); p[0] = uint8_t(u); break;
    default: break;
    }
}

// The byte that fills silence: 0x80 for 8-bit PCM, 0x00 otherwise.
inline uint8_t silence_byte(int bits) { return bits == 8 ? 0x80 : 0x00; }

// Fills len bytes with silence.
void fill_silence(uint8_t* buffer, size_t len, int bits);

// Level of the frame at a byte offset: the magnitude of its sample in mono; with two or more
// channels, (magnitude of channel 0 + magnitude of channel 1) >> 1 (later channels ignored).
int64_t frame_level(const uint8_t* buffer, int64_t offset, int bits, int channels);

// Scales a sample's magnitude by factor (>= 0): trunc(|v| x factor) in extended precision,
// at most full scale, with the sign of v kept.
int32_t scale_magnitude(int32_t value, long double factor, int bits);

// Clamps an interpolated value to +-full scale.
inline int32_t clamp_sample(int64_t y, int bits)
{
    int64_t fs = full_scale(bits);
    if (y < 0) return int32_t(-(-y < fs ? -y : fs));
    return int32_t(y < fs ? y : fs);
}
