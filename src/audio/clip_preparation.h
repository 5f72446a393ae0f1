// Clip preparation: one verse half of the card at a reading position becomes PCM that the wave
// output plays as it stands: decoded, adjusted for pitch, speed and volume, trimmed, faded, and
// for the lower verse followed by the pause before the next upper verse.
#pragma once

#include <cstdint>

#include "audio/pcm.h"

// A prepared clip: only the bytes from start to length are played or exported.
struct ClipBuffer {
    uint8_t* data = nullptr;  // heap block (malloc), null when absent
    int32_t length = 0;       // end of the playable bytes
    int32_t start = 0;        // first playable byte
};

// The half of a verse, by its number in the clip file names.
enum ClipHalf : int { KAMINOKU = 1, SIMONOKU = 2 };

extern ClipBuffer g_kaminoku_buffer;
extern ClipBuffer g_simonoku_buffer;
// Bytes of the kaminoku played before its first loud frame, capped at the pause; the
// simonoku's trailing silence is shortened by it. 0 when the kaminoku is released.
extern int32_t g_kaminoku_lead;
// The format the wave output opens the device in: that of the clip decoded last.
extern PcmFormat g_device_format;

// Prepares the half of the card at the position into its buffer (position -1 releases the
// buffer). Does nothing when the buffer holds the same file with the same adjustments (and, for
// the prelude's lower verse, the same JOKA_REPEAT). A clip that cannot be prepared leaves its
// buffer absent (with a message for a decoder failure).
// Prepare the kaminoku first when both halves are prepared for one reading.
// The prelude's lower verse (position 0) with its upper verse in the voice is: upper verse, a
// pause of MA_SIMONOKU, lower verse; with JOKA_REPEAT on, then exactly MA_SIMONOKU from the last
// loud frame of the lower verse to the first loud frame of its repeat, and the lower verse again.
void prepare_clip(int32_t position, ClipHalf half);

// Frees both buffers (null); lengths and offsets stay.
void free_clip_buffers();

// Start-up state (tests): both buffers freed and zeroed, caches cleared, lead 0, device format
// 16 bits, 22050 Hz, mono.
void reset_clip_preparation();
