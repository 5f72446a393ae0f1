// Encodes synthesised 16-bit PCM as OGG Vorbis with the reference encoder: fixtures for the
// tests, the engine demo and generated voices. Not part of the program itself.
#pragma once

#include <cstdint>
#include <vector>

// Writes interleaved 16-bit samples as an OGG Vorbis file (VBR quality -0.1 .. 1); true on
// success.
bool write_ogg_file(const char* path, const std::vector<int16_t>& samples, int channels, int sample_rate,
                    float quality = 0.4f);
