// Decoding of the OGG Vorbis recordings, read from their files or held in memory, into WAV files
// or into memory block by block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/pcm.h"

// Decodes the OGG Vorbis file at ogg_path into a 16-bit PCM WAV file at wav_path (the layout
// write_wav_header writes), in the recording's sample rate and channel count; the WAV file is
// created or replaced. Returns 1 on success, 0 on failure: a missing, empty, truncated or
// damaged file, or one that is not Vorbis. A failed decode leaves no partial WAV file behind;
// when the recording cannot be opened as Vorbis at all, wav_path is not touched.
int decode_ogg(const char* ogg_path, const char* wav_path);

// Where a decode hands its PCM: first the recording's format (16 bits, its rate and channels),
// then its samples, interleaved, in blocks of whole frames (about 64 KiB each). Either may return
// false to stop the decode, which then fails.
struct PcmSink {
    std::function<bool(const PcmFormat& format)> begin;
    std::function<bool(const int16_t* samples, size_t frames)> block;
};

// Decodes the OGG Vorbis file at ogg_path into the sink, with the checks and the samples of
// decode_ogg: 1 when the whole recording went into the sink, 0 on any failure (after which the
// sink may have had part of it).
int decode_ogg_pcm(const char* ogg_path, const PcmSink& sink);

// Decodes the OGG Vorbis file at ogg_path into memory: its format and its PCM bytes (those
// decode_ogg writes after the header), replacing what pcm held but keeping its capacity, so that
// a vector used for clip after clip takes its memory once. 1 on success, 0 on any failure.
int decode_ogg_memory(const char* ogg_path, PcmFormat* format, std::vector<uint8_t>* pcm);

// The format a decode of the OGG Vorbis file at ogg_path gives (16 bits, its rate and channels),
// without decoding it: 1, or 0 for a file decode_ogg would refuse at its start.
int ogg_format(const char* ogg_path, PcmFormat* format);

// An OGG Vorbis recording held in memory (a take the studio encoded): size bytes at data, which
// stay the caller's and must outlive the decode.
struct OggBytes {
    const void* data = nullptr;
    size_t size = 0;
};

// decode_ogg_pcm of a recording held in memory: the checks and the samples of a decode of a file
// holding those bytes.
int decode_ogg_pcm(OggBytes ogg, const PcmSink& sink);

// decode_ogg_memory of a recording held in memory: the format and the PCM bytes a decode of a
// file holding those bytes gives. 1 on success, 0 on any failure.
int decode_ogg_memory(OggBytes ogg, PcmFormat* format, std::vector<uint8_t>* pcm);
