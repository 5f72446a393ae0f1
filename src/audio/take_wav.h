// WAV files a reader brings into the studio as takes. Unlike the clips the program makes, these
// come from any sound editor, so the file is read by the standard's rules: chunks in any order
// with their pad bytes, the PCM format tag (plain or extensible), and nothing taken on trust.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/pcm.h"

// What reading a take's WAV file found.
enum TakeWavRead {
    TAKE_WAV_OK,
    TAKE_WAV_UNREADABLE,   // cannot be opened or read
    TAKE_WAV_NOT_WAV,      // no RIFF WAVE file, or its "fmt " or "data" chunk is missing or cut
    TAKE_WAV_NOT_PCM16,    // another format: not integer PCM, not 16 bits, not one or two channels,
                           // or a rate outside 8000..192000 Hz
    TAKE_WAV_TOO_LONG,     // longer than a take may be (TAKE_MAX_SECONDS)
    TAKE_WAV_EMPTY,        // no whole frame
};

// Reads the WAV file at path as a take: its format (filled as soon as the "fmt " chunk is read)
// and its samples, interleaved. A "data" chunk that claims more than the file holds is cut: the
// file is not a whole recording.
TakeWavRead read_take_wav(const char* path, PcmFormat* format, std::vector<int16_t>* samples);
