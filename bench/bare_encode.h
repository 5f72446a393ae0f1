// The reference the studio's encoding is measured against: libvorbisenc alone, from 16-bit PCM in
// memory into pages that are only counted, with nothing written anywhere.
#pragma once

#include <cstddef>
#include <cstdint>

// Encodes frames of mono 16-bit samples at the rate and quality; the bytes of the stream.
size_t bare_encode(const int16_t* samples, size_t frames, int rate, float quality);
