// RIFF WAVE files: the one 44-byte layout the program writes, the layouts its reader accepts,
// and the small operations that read and write such files.
//
// Accepted: "RIFF" at 0 (size and form type not examined), "fmt " at 12 with a size of at
// least 16 (extra bytes skipped, no pad byte after an odd size), then "data", or "fact" and
// then "data". Any other chunk between "fmt " and "data" is refused. The format tag is not
// examined.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "audio/pcm.h"

// Positions of the two size fields of a header written by write_wav_header.
struct WavSizeFields {
    int64_t riff_size_pos = 4;
    int64_t data_size_pos = 40;
};

// (bits / 8) x channels in 16-bit arithmetic, as stored in the header.
uint16_t block_align(const PcmFormat& format);
// sample rate x block align in 32-bit arithmetic, as stored in the header.
uint32_t byte_rate(const PcmFormat& format);

// Checks the layout of an open WAV file and leaves it at the first PCM byte. Fills each
// present output as soon as the fmt body has been read, also when a later check fails.
// Returns the declared data size; 0 on failure: a failed check shows one of the layout
// messages (no owner, empty caption), a data size of 0 shows nothing.
int32_t find_wav_data(FILE* file, int32_t* channels, int32_t* sample_rate, int32_t* bits);

// How many of the declared data bytes the file really holds from its current position. Readers
// take this many: a header that claims more than the file holds must not make the program
// allocate or write the difference.
int32_t wav_data_present(FILE* file, int32_t declared);

// Reads the PCM data of the WAV file at path (the bytes the file holds, see wav_data_present)
// and its format. false when the file cannot be opened or find_wav_data fails (its message is
// shown) or finds no data.
bool read_wav_pcm(const char* path, PcmFormat* format, std::vector<uint8_t>* pcm);

// Appends the PCM data of the WAV file at path to the end of out. 1 on success, 0 when the file
// cannot be opened, fails a check (message shown), has no data or the write fails.
int append_wav_data(FILE* out, const char* path);

// Writes the 44-byte header with both sizes 0; false if a write fails.
bool write_wav_header(FILE* file, const PcmFormat& format, WavSizeFields* fields);

// The bytes of milliseconds of silence, in whole frames (0 for no time or no frame size).
int64_t silence_length(int32_t milliseconds, const PcmFormat& format);
// Writes milliseconds of silence, in whole frames.
void write_silence(FILE* file, int32_t milliseconds, const PcmFormat& format);

// Patches both sizes from the file's length and closes the file (always); false when a patch
// or the final flush fails.
bool finish_wav_file(FILE* file, const WavSizeFields& fields);
