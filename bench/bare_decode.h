// The reference the decoder is measured against: libvorbisfile alone, from an open file into
// memory, with nothing written anywhere.
#pragma once

#include <cstdio>
#include <vector>

// Decodes the OGG Vorbis file (closed afterwards) into 16-bit little-endian PCM, into a block
// sized beforehand (reserve) or growing as it fills. false when it is not Vorbis.
bool bare_decode(FILE* file, bool reserve, std::vector<char>* pcm);
