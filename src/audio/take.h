// Takes: what a reader records in the studio, or brings in as WAV files, before it becomes a
// recording of the voice. Always 16-bit PCM, interleaved.
//
// A take is kept from a little before its first loud frame to a little after its last one, so
// that every recording of a voice starts and ends alike; the reading finds the audible part
// again with the same threshold, so the margins are only what a listener hears around a verse
// in a preview or another program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/pcm.h"

enum {
    TAKE_LEAD_MS = 300,       // kept before the first loud frame
    TAKE_TRAIL_MS = 500,      // kept after the last loud frame
    TAKE_MAX_SECONDS = 60,    // a recording stops by itself at this length
};

// The frames of a take that are kept: from first up to, not including, end.
struct TakeSpan {
    size_t first = 0;
    size_t end = 0;
};

// The frames of frames (interleaved in format, 16 bits) that trimming keeps: TAKE_LEAD_MS before
// the first frame whose level reaches threshold (THRESHOLD, a fraction of full scale) to
// TAKE_TRAIL_MS after the last such frame, within the take. false when no frame is loud: a take
// of silence, which is never kept.
bool trim_take(const PcmFormat& format, const int16_t* samples, size_t frames, double threshold, TakeSpan* span);

// The largest magnitude among count samples, in dBFS (0 at full scale); TAKE_SILENT_DBFS for a
// block of zeros. What the studio's level meter shows.
constexpr double TAKE_SILENT_DBFS = -96.0;
double peak_dbfs(const int16_t* samples, size_t count);

// True when a sample among count reaches full scale (32767 or -32768): the input was overdriven
// and the take is clipped.
bool take_clipped(const int16_t* samples, size_t count);

// The frames in TAKE_MAX_SECONDS of a take in format.
size_t take_max_frames(const PcmFormat& format);

// The formats a voice's first recording tries, best first: 16 bits, mono at 44.1 kHz, then the
// other common rates nearest to it, then the same in stereo for a device that records nothing in
// mono. A voice that has recordings is recorded in their format only.
std::vector<PcmFormat> take_format_candidates();
