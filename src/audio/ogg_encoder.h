// Encoding of 16-bit PCM into OGG Vorbis: the recordings a reader makes or imports in the studio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/pcm.h"

// The Vorbis quality of the recordings the studio writes (VBR, on the encoder's scale of -0.1 to
// 1). At 0.6 a listener cannot tell a spoken take from its encoding, with a margin over 0.5, the
// setting usually held to be transparent; a synthesised spoken line at 44.1 kHz mono comes to
// about 130 kbit/s, some 70 KB for a verse of four seconds.
constexpr float STUDIO_OGG_QUALITY = 0.6f;

// Encodes frames of interleaved 16-bit samples in format (its bits must be 16) into the bytes of
// an OGG Vorbis file at quality, replacing what out held. The stream's serial number is fixed, so
// the same samples always give the same bytes. false for a format the encoder refuses (no channel,
// a rate it has no mode for) or a quality out of range; out is then empty.
bool encode_ogg(const PcmFormat& format, const int16_t* samples, size_t frames, float quality, std::string* out);
