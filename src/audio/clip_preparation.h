// Clip preparation: a recording of one verse half becomes PCM that the wave output plays as it
// stands: decoded, adjusted for pitch, speed and volume, trimmed, faded, and for the lower verse
// followed by the pause before the next upper verse. What a clip needs comes in a request; the
// buffers, the caches and the memory they use live in a pair of clips that its owner passes in
// (the reading owns one, an export another), so nothing here is shared between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/pcm.h"

// A prepared clip: only the bytes from start to length are played or exported.
struct ClipBuffer {
    uint8_t* data = nullptr;  // a block of the pair's pool, null when absent
    int32_t length = 0;       // end of the playable bytes
    int32_t start = 0;        // first playable byte
};

// The half of a verse, by its number in the clip file names.
enum ClipHalf : int { KAMINOKU = 1, SIMONOKU = 2 };

// Everything that decides one clip's samples.
struct ClipRequest {
    std::string path;         // the recording ("" when it cannot be named: the decode fails)
    std::string ogg_bytes;    // "" or the recording's OGG Vorbis bytes, read in place of path (a studio take)
    std::string joined_path;  // "" or a recording read first, with `pause` after it (the prelude's upper verse)
    bool repeat = false;      // the recording read once more after it (the prelude's lower verse, JOKA_REPEAT)
    double volume = 0, pitch = 0, speed = 0;  // dB, semitones, steps of 2^(1/12)
    double threshold = 0.01;                  // THRESHOLD: the level of a loud frame, of full scale
    double fade_in = 0.1;                     // KAMINOKU_FADEIN, seconds
    double fade_out = 0.2;                    // SIMONOKU_FADEOUT, seconds
    double pause = 1.0;                       // MA_SIMONOKU, seconds
};

// A block of PCM memory and its size.
struct PcmBlock {
    uint8_t* data;
    size_t size;
};
// A few blocks, in a plain array.
template <int N>
struct PcmBlockList {
    PcmBlock blocks[N];
    int count = 0;
};

// A recording decoded into memory: its format and its PCM (16 bits, as the decoder gives it).
struct DecodedPcm {
    PcmFormat format;
    std::vector<uint8_t> bytes;
};

// What one clip half was last prepared from. It outlives the buffer's release, but only hits while
// the buffer exists.
struct ClipCache {
    bool used = false;
    ClipRequest request;
    int32_t kaminoku_lead = 0;  // for a lower verse: the lead its pause was shortened by
};

// Two clips prepared for one reading (the lower verse of one card and the upper verse of the next),
// with everything their preparation keeps from clip to clip. Its owner alone uses it.
struct ClipPair {
    ClipBuffer kaminoku, simonoku;
    // Bytes of the kaminoku played before its first loud frame, capped at the pause; the
    // simonoku's trailing silence is shortened by it. 0 when the kaminoku is released.
    int32_t kaminoku_lead = 0;
    // The format the wave output opens the device in: that of the clip decoded last.
    PcmFormat device_format;
    ClipCache caches[2];  // by half - 1
    // A clip block is a third of a megabyte or more, and one is taken and given back for every
    // clip: an export does it for 200 clips a game. Fresh blocks from the system cost a page fault
    // for every 4 KiB written (the C library hands large freed blocks straight back to the
    // system), which made a fifth of an export's time; so the blocks of released clips are kept,
    // a few of them, and taken again for the next clip that fits.
    PcmBlockList<8> live;  // handed out: clip buffers and work blocks (4 at most)
    PcmBlockList<4> kept;  // given back, for the next clip
    // The decodes of a clip go into the same vectors every time, so their memory is taken once.
    DecodedPcm decoded;  // the clip's recording (for the prelude, joined with its upper verse)
    DecodedPcm repeat;   // the prelude's lower verse once more, for its repeat
    DecodedPcm second;   // the lower verse while it is joined to the prelude's upper verse

    ClipPair() = default;
    ClipPair(const ClipPair&) = delete;
    ClipPair& operator=(const ClipPair&) = delete;
    ~ClipPair();
};

// How a preparation ended.
enum ClipResult {
    CLIP_READY,          // the buffer holds the clip (prepared now, or kept from before)
    CLIP_DECODE_FAILED,  // a recording could not be decoded: the buffer is absent
    CLIP_NOT_PREPARED,   // nothing to play (no sample, a format the program cannot process, a clip
                         // too long, no memory): the buffer is absent
};

// Prepares the half into its buffer of the pair. Does nothing when the buffer holds a clip of the
// same request (for a lower verse: built with the pair's present kaminoku lead, so that its pause
// fits the upper verse prepared now). Prepare the kaminoku first when both halves are prepared for
// one reading: the simonoku's pause is shortened by the kaminoku's lead.
// A joined recording is: the joined recording, a pause of `pause`, the recording; with `repeat`,
// then exactly `pause` from the last loud frame of the recording to the first loud frame of its
// repeat, and the recording again.
ClipResult make_clip(ClipPair& pair, ClipHalf half, const ClipRequest& request);
// Releases the half's buffer (for the kaminoku: its lead is 0 then).
void release_clip(ClipPair& pair, ClipHalf half);
// Frees both buffers (null); lengths and offsets stay.
void free_clip_buffers(ClipPair& pair);
// Start-up state: both buffers freed and zeroed, caches cleared, lead 0, device format 16 bits,
// 22050 Hz, mono, the kept memory freed.
void reset_clip_pair(ClipPair& pair);
