// Silence at the head and tail of a clip: a frame is loud when its level reaches the silence
// threshold, a fraction (THRESHOLD) of full scale.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/pcm.h"

// trunc(full scale x threshold) in extended precision: 327 for 16 bits and 1 for 8 bits at the
// default 0.01.
int64_t silence_threshold(int bits, double threshold);

// Offset of the first loud frame among 0, frame, 2 x frame, ... below limit; when none is
// loud, the limit rounded up to whole frames (0 for a limit of 0 or less).
int32_t find_first_loud(const uint8_t* buffer, int32_t limit, int bits, int channels, int64_t threshold);

// Offset of the first loud frame among start, start - frame, ... that are not negative; when
// none is loud, the first negative offset reached.
int32_t find_last_loud(const uint8_t* buffer, int32_t start, int bits, int channels, int64_t threshold);

// Reports a WAV file's leading silence (head), the start of its last loud frame (tail, negative
// when nothing is loud) and its length (total), in seconds, with its format. Each output may be
// null. A frame is loud when its level reaches threshold (THRESHOLD) of full scale. Returns 1 on
// success, 0 when the file cannot be opened or is not a usable WAV file.
int read_wav_file(const char* path, double threshold, double* head, double* tail, double* total, int32_t* channels,
                  int32_t* sample_rate, int32_t* bits);
// The same measures of PCM already in memory, in the given format: 1, or 0 for a format the
// program cannot measure. A frame of silence is added at the block's end (so that a partial last
// frame reads inside it).
int measure_pcm(const PcmFormat& format, std::vector<uint8_t>& block, double threshold, double* head, double* tail,
                double* total, int32_t* channels, int32_t* sample_rate, int32_t* bits);
