#include "audio/clip_preparation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/clip_analysis.h"
#include "audio/fades.h"
#include "audio/ogg_decoder.h"
#include "audio/resample.h"
#include "audio/time_scale.h"
#include "audio/wav_file.h"

// Whether two requests make the same clip of the half: they agree in all that the half's samples
// depend on (an upper verse has no fade-out, a lower verse's fade-in is its fixed tenth of a
// second). Numbers compare exactly.
static bool same_clip(ClipHalf half, const ClipRequest& a, const ClipRequest& b)
{
    bool common = a.path == b.path && a.ogg_bytes == b.ogg_bytes && a.joined_path == b.joined_path &&
                  a.repeat == b.repeat && a.pitch == b.pitch && a.volume == b.volume && a.speed == b.speed &&
                  a.threshold == b.threshold && a.pause == b.pause;
    return common && (half == KAMINOKU ? a.fade_in == b.fade_in : a.fade_out == b.fade_out);
}

// ---- PCM blocks ----------------------------------------------------------------------------

template <int N>
static PcmBlock remove_at(PcmBlockList<N>& list, int i)
{
    PcmBlock block = list.blocks[i];
    list.blocks[i] = list.blocks[--list.count];
    return block;
}

// A block of at least size bytes (contents undefined), or null when none can be allocated.
static uint8_t* take_block(ClipPair& pair, int32_t size)
{
    size_t need = size > 0 ? (size_t)size : 1;
    PcmBlockList<4>& kept = pair.kept;
    int best = -1;
    for (int i = 0; i < kept.count; i++)
        if (kept.blocks[i].size >= need && (best < 0 || kept.blocks[i].size < kept.blocks[best].size)) best = i;
    PcmBlock block = best >= 0 ? remove_at(kept, best) : PcmBlock{(uint8_t*)malloc(need), need};
    if (!block.data) return nullptr;
    // Only a program error could hand out more; such a block is simply not kept later.
    if (pair.live.count < 8) pair.live.blocks[pair.live.count++] = block;
    return block.data;
}

// Gives a block back: kept for later when it came from take_block, freed otherwise. The largest
// are kept: a later clip of that size then needs no fresh block.
static void give_block(ClipPair& pair, uint8_t* data)
{
    if (!data) return;
    PcmBlockList<4>& kept = pair.kept;
    for (int i = 0; i < pair.live.count; i++) {
        if (pair.live.blocks[i].data != data) continue;
        PcmBlock block = remove_at(pair.live, i);
        if (kept.count == 4) {
            int smallest = 0;
            for (int k = 1; k < kept.count; k++)
                if (kept.blocks[k].size < kept.blocks[smallest].size) smallest = k;
            if (kept.blocks[smallest].size >= block.size) {
                free(block.data);
                return;
            }
            free(remove_at(kept, smallest).data);
        }
        kept.blocks[kept.count++] = block;
        return;
    }
    free(data);
}

static void release(ClipPair& pair, ClipBuffer& buffer)
{
    give_block(pair, buffer.data);
    buffer.data = nullptr;
}

void free_clip_buffers(ClipPair& pair)
{
    release(pair, pair.kaminoku);
    release(pair, pair.simonoku);
}

void reset_clip_pair(ClipPair& pair)
{
    free_clip_buffers(pair);
    pair.kaminoku = ClipBuffer();
    pair.simonoku = ClipBuffer();
    pair.kaminoku_lead = 0;
    pair.device_format = PcmFormat();
    pair.caches[0] = ClipCache();
    pair.caches[1] = ClipCache();
    while (pair.kept.count > 0) free(remove_at(pair.kept, 0).data);
    pair.decoded = DecodedPcm();
    pair.repeat = DecodedPcm();
    pair.second = DecodedPcm();
}

ClipPair::~ClipPair()
{
    free_clip_buffers(*this);
    while (kept.count > 0) free(remove_at(kept, 0).data);
}

// A byte count from seconds or a product: truncated toward zero, and kept within +-2^30 so that
// the sums below cannot overflow (such a clip cannot be allocated anyway).
static int32_t byte_count(double value)
{
    if (!(value > -1073741824.0)) return value != value ? 0 : -1073741824;
    if (value > 1073741824.0) return 1073741824;
    return (int32_t)value;
}

static int32_t whole_frames(int32_t bytes, int32_t frame) { return frame > 1 ? bytes - bytes % frame : bytes; }

// The largest block a clip may take: a gigabyte, hours of any recording's format. Every length
// of a clip and of its work blocks keeps within it, so that their sums fit in 32 bits, and a
// clip whose adjustments would make it longer (a pitch or speed far below zero) is not
// prepared at all.
static const int32_t CLIP_BYTES_LIMIT = 1 << 30;

// How many times its recorded length the adjustments may make a clip: a pitch or a speed of -60
// (five octaves or steps of 2^(5/12) down) alone. The windows' scroll bars reach 1.59 times at
// most (-4 for both); beyond this only a value typed by hand goes, and without the bound one
// such value made a press work for seconds or minutes and take up to a gigabyte (the
// time-scaler writes some 20 MB a second, and far less of a block too large for the memory).
static const double CLIP_LENGTH_FACTOR_LIMIT = 32.0;

// trunc(value) rounded down to whole frames: the length of the len recorded bytes once adjusted,
// or of a work block made from them; -1 when it is beyond either limit (or not a number).
static int32_t adjusted_length(double value, int32_t len, int32_t frame)
{
    if (!(value <= (double)CLIP_BYTES_LIMIT) || !(value <= CLIP_LENGTH_FACTOR_LIMIT * len)) return -1;
    return whole_frames(value > 0 ? (int32_t)value : 0, frame);
}

// A block of PCM filled with silence, or null when it cannot be allocated.
static uint8_t* silent_block(ClipPair& pair, int32_t size, int bits)
{
    uint8_t* block = take_block(pair, size);
    if (block) fill_silence(block, size > 0 ? (size_t)size : 0, bits);
    return block;
}

// ---- Decoding --------------------------------------------------------------------------------

// Decodes the OGG file at path into pcm, replacing what it held; false on any failure.
static bool decode_into(const char* path, DecodedPcm& pcm) { return decode_ogg_memory(path, &pcm.format, &pcm.bytes) == 1; }

// Decodes the request's recording into pcm: the bytes it carries, or else its file.
static bool decode_recording(const ClipRequest& request, DecodedPcm& pcm)
{
    if (request.ogg_bytes.empty()) return decode_into(request.path.c_str(), pcm);
    OggBytes ogg = {request.ogg_bytes.data(), request.ogg_bytes.size()};
    return decode_ogg_memory(ogg, &pcm.format, &pcm.bytes) == 1;
}

// Decodes the request's joined recording, a pause of MA_SIMONOKU in its format and its recording
// into pcm: the prelude's upper and lower verse read as one recording. A joined recording without
// a sample is a failure; a recording that cannot be decoded is left out. The lower verse's bytes
// join as they are, since a voice keeps one format.
static bool decode_joined(const ClipRequest& request, DecodedPcm& pcm, DecodedPcm& scratch)
{
    if (!decode_into(request.joined_path.c_str(), pcm) || pcm.bytes.empty()) return false;
    int64_t pause = silence_length(byte_count(1000.0 * request.pause), pcm.format);
    // 16-bit silence is zero.
    pcm.bytes.resize(pcm.bytes.size() + (size_t)pause, 0);
    if (decode_recording(request, scratch))
        pcm.bytes.insert(pcm.bytes.end(), scratch.bytes.begin(), scratch.bytes.end());
    // As long as a WAV file can describe it.
    return pcm.bytes.size() <= (size_t)UINT32_MAX - 36;
}

// The byte count of decoded PCM as a clip measures it: 0 (nothing to prepare) beyond 32 bits.
static int32_t decoded_length(const DecodedPcm& pcm)
{
    return pcm.bytes.size() <= (size_t)INT32_MAX ? (int32_t)pcm.bytes.size() : 0;
}

// Copies up to n PCM bytes into a block of size bytes and fills the rest with silence. Every byte
// is written once: filling the whole block first and copying over it cost a pass over the clip,
// a tenth of an export's time.
static void copy_into(const uint8_t* pcm, uint8_t* block, int32_t n, int32_t size, int bits)
{
    size_t got = n > 0 ? (size_t)n : 0;
    if (got) memcpy(block, pcm, got);
    if (size > 0 && (size_t)size > got) fill_silence(block + got, (size_t)size - got, bits);
}

// Turns the len bytes of PCM into out_length bytes of the size bytes of block by the pitch ratio
// R and the speed rate v, through a block of mid_len bytes when both change; the bytes it does not
// write become silence. Nothing is written beyond out_length (or, in the middle block, beyond
// mid_len). false when a work block cannot be allocated.
static bool convert(ClipPair& pair, const uint8_t* pcm, int32_t len, uint8_t* block, int32_t size, int32_t out_length,
                    int32_t mid_len, double R, double v, const PcmFormat& format)
{
    int bits = format.bits_per_sample, channels = format.channels;
    if (R == 1 && v == 1) {
        copy_into(pcm, block, len < size ? len : size, size, bits);
        return true;
    }
    fill_silence(block, size > 0 ? (size_t)size : 0, bits);
    if (v == 1) {
        resample_pcm(pcm, len, block, out_length, R, bits, channels);
    } else if (R == 1) {
        time_scale_pcm(pcm, len, block, out_length, v, bits, channels, format.sample_rate);
    } else {
        uint8_t* mid = silent_block(pair, mid_len, bits);
        if (!mid) return false;
        resample_pcm(pcm, len, mid, mid_len, R, bits, channels);
        time_scale_pcm(mid, mid_len, block, out_length, v, bits, channels, format.sample_rate);
        give_block(pair, mid);
    }
    return true;
}

// What the shaping of a clip needs of its format and of the settings, in bytes.
struct Shaping {
    int bits, channels;
    int32_t frame;
    int64_t threshold;
    int32_t tenth_bytes, fade_out_bytes;
    double gain;
};

// A lower verse as shaped: offsets into its block.
struct ShapedLowerVerse {
    int32_t head;   // the first loud frame (or the first whole frame at or above the recording's end)
    int32_t start;  // where it is played from: a tenth of a second before head, or 0
    int32_t tail;   // the last loud frame before the fade-out (0 when none)
    int32_t last;   // the last frame still loud after the fade-out (-frame when none)
};

// Shapes the lower verse of out_length recorded bytes at data: faded in over the tenth of a
// second before its first loud frame, faded out over the SIMONOKU_FADEOUT before its last, then
// `silence` bytes of silence from its last loud frame on (none when not positive; the block must
// hold them), and its volume applied.
static ShapedLowerVerse shape_lower_verse(uint8_t* data, int32_t out_length, int32_t silence, const Shaping& s)
{
    ShapedLowerVerse verse;
    verse.head = find_first_loud(data, out_length, s.bits, s.channels, s.threshold);
    verse.start = verse.head - s.tenth_bytes > 0 ? verse.head - s.tenth_bytes : 0;
    fade_in_range(verse.start, verse.head, data, s.bits, s.channels);
    verse.tail = find_last_loud(data, out_length - s.frame, s.bits, s.channels, s.threshold);
    bool sounds = verse.tail >= 0;
    if (!sounds) verse.tail = 0;
    fade_out_range(verse.tail - s.fade_out_bytes, verse.tail, data, s.bits, s.channels);
    if (silence > 0) fill_silence(data + verse.tail, (size_t)silence, s.bits);
    // Fading and silencing never make a frame loud: a recording without a loud frame has none
    // now either, and the search stays inside the recording, which may be empty.
    verse.last = sounds ? find_last_loud(data, verse.tail, s.bits, s.channels, s.threshold) : -1;
    if (verse.last < 0) verse.last = -s.frame;
    apply_gain(0, verse.tail, data, s.bits, s.channels, s.gain);
    return verse;
}

// The prelude read the match way (JOKA_REPEAT): its upper verse, the pause, its lower verse, a
// pause and the lower verse again, then the pause before the upper verse that follows. The
// joined recording (upper verse, pause, lower verse) fills the first first_area bytes of data
// (first_length of them recorded) and the lower verse alone the rest from first_area on
// (repeat_length of them recorded); the repeat is shaped as a lower verse with the kaminoku lead
// after it, and moved to lie exactly `gap` bytes after the last loud frame of the first lower
// verse, its tenth-of-a-second fade-in played within that silence (as far as it fits), as an
// upper verse's lead is played within the pause before it. Sets the buffer's start and length.
static void join_repeated_lower_verse(uint8_t* data, int32_t first_length, int32_t first_area,
                                      int32_t repeat_length, int32_t repeat_area, int32_t gap, int32_t pause_bytes,
                                      int32_t kaminoku_lead, const Shaping& s, ClipBuffer& buffer)
{
    uint8_t* repeat = data + first_area;
    ShapedLowerVerse second = shape_lower_verse(repeat, repeat_length, pause_bytes - kaminoku_lead, s);
    // Played of the repeat before its voice: its fade-in, within the gap less one frame, so that
    // the first verse keeps its last loud frame (a pause of 0 puts the two on one frame).
    int32_t room = gap >= s.frame ? gap - s.frame : 0;
    int32_t lead = second.head - second.start < room ? second.head - second.start : room;
    ShapedLowerVerse first = shape_lower_verse(data, first_length, gap - lead, s);
    buffer.start = first.start;
    // The repeat from `from` on goes to `to`: its first loud frame then lies gap bytes after the
    // first verse's last one. Only a first verse without any loud frame could put it before the
    // block; its bytes that would go there are left out.
    int32_t to = first.last + gap - lead, from = second.head - lead;
    if (to < 0) {
        from -= to;
        to = 0;
    }
    int32_t count = repeat_area - from > 0 ? repeat_area - from : 0;
    memmove(data + to, repeat + from, (size_t)count);
    int32_t end = first_area + repeat_area;
    fill_silence(data + to + count, (size_t)(end - to - count), s.bits);
    // The repeat's own length rule, moved with it.
    int32_t length = to - from + second.last + pause_bytes - kaminoku_lead;
    buffer.length = length < 0 ? 0 : length > end ? end : length;
}

void release_clip(ClipPair& pair, ClipHalf half)
{
    ClipBuffer& buffer = half == KAMINOKU ? pair.kaminoku : pair.simonoku;
    buffer.start = 0;
    if (half == KAMINOKU) pair.kaminoku_lead = 0;
    release(pair, buffer);
}

ClipResult make_clip(ClipPair& pair, ClipHalf half, const ClipRequest& request)
{
    bool kaminoku = half == KAMINOKU;
    ClipBuffer& buffer = kaminoku ? pair.kaminoku : pair.simonoku;
    // A lower verse kept from before keeps the pause it was built with, even when the upper verse
    // prepared since has another lead.
    const int32_t kaminoku_lead = pair.kaminoku_lead;
    ClipCache& cache = pair.caches[half - 1];
    // A lower verse built for an upper verse of another lead would put another pause between them.
    bool same_lead = kaminoku || cache.kaminoku_lead == kaminoku_lead;
    if (buffer.data && cache.used && same_clip(half, cache.request, request) && same_lead) return CLIP_READY;
    cache.used = true;
    cache.request = request;
    cache.kaminoku_lead = kaminoku_lead;
    release(pair, buffer);
    if (kaminoku) buffer.start = 0;

    // A recording joined in front (the prelude's upper verse) goes before it with the pause; the
    // repeat is decoded on its own. Everything is decoded into memory: nothing is written into
    // the program's folder, which may be one the user cannot write.
    const bool repeat = request.repeat;
    bool decoded;
    if (!request.joined_path.empty())
        decoded = decode_joined(request, pair.decoded, pair.second);
    else
        decoded = decode_recording(request, pair.decoded);
    // Without its repeat the clip is not prepared at all: never half of what was asked for.
    if (decoded && repeat && !decode_recording(request, pair.repeat)) decoded = false;
    if (!decoded) return CLIP_DECODE_FAILED;

    PcmFormat format = pair.decoded.format;
    int32_t len = decoded_length(pair.decoded);
    int32_t frame = frame_size(format.bits_per_sample, format.channels);
    // A recording without a sample, or a width the program cannot process, has no frames to
    // measure or shape.
    if (len <= 0 || frame == 0) return CLIP_NOT_PREPARED;
    pair.device_format = format;
    int bits = format.bits_per_sample, channels = format.channels;

    double bytes_per_second = (double)(((int64_t)bits * format.sample_rate * channels) / 8);
    int64_t threshold = silence_threshold(bits, request.threshold);
    int32_t fade_out_bytes = whole_frames(byte_count(request.fade_out * bytes_per_second), frame);
    int32_t fade_in_bytes = whole_frames(byte_count(request.fade_in * bytes_per_second), frame);
    int32_t pause_bytes = whole_frames(byte_count(request.pause * bytes_per_second), frame);
    int32_t tenth_bytes = whole_frames(byte_count(0.1 * bytes_per_second), frame);
    double R = pow(2.0, -request.pitch / 12.0);
    double v = pow(2.0, -request.speed / 12.0);
    int32_t out_length = adjusted_length((double)len * R * v, len, frame);
    int32_t mid_len = R != 1 && v != 1 ? adjusted_length((double)len * R, len, frame) : 0;

    int64_t size = kaminoku ? out_length : (int64_t)out_length + pause_bytes - kaminoku_lead;
    if (size < 0) size = 0;
    // The recording fills the first out_length bytes even when a lead measured in another
    // format makes the buffer's own size smaller.
    int64_t allocated = size > out_length ? size : out_length;

    // The repeat: the lower verse alone, taken in the joined recording's format as its first
    // reading is, adjusted the same way, after the first reading and the silence between them.
    int32_t repeat_len = 0, repeat_out = 0, repeat_mid = 0, gap = pause_bytes > 0 ? pause_bytes : 0;
    int64_t first_area = 0, repeat_area = 0;
    if (repeat) {
        repeat_len = whole_frames(decoded_length(pair.repeat), frame);
        if (repeat_len <= 0) return CLIP_NOT_PREPARED;
        repeat_out = adjusted_length((double)repeat_len * R * v, repeat_len, frame);
        repeat_mid = R != 1 && v != 1 ? adjusted_length((double)repeat_len * R, repeat_len, frame) : 0;
        first_area = (int64_t)out_length + gap;
        repeat_area = (int64_t)repeat_out + (pause_bytes - kaminoku_lead > 0 ? pause_bytes - kaminoku_lead : 0);
        allocated = first_area + repeat_area;
    }
    // Too long to prepare (or made longer than the adjustments may make it): the buffer stays
    // absent, as when memory runs out.
    if (out_length < 0 || mid_len < 0 || repeat_out < 0 || repeat_mid < 0 || allocated > CLIP_BYTES_LIMIT)
        return CLIP_NOT_PREPARED;
    uint8_t* data = take_block(pair, (int32_t)allocated);
    const uint8_t* recording = pair.decoded.bytes.data();
    bool converted;
    if (!repeat) {
        converted = data && convert(pair, recording, len, data, (int32_t)allocated, out_length, mid_len, R, v, format);
    } else {
        converted = data &&
                    convert(pair, recording, len, data, (int32_t)first_area, out_length, mid_len, R, v, format) &&
                    convert(pair, pair.repeat.bytes.data(), repeat_len, data + first_area, (int32_t)repeat_area, repeat_out,
                            repeat_mid, R, v, format);
    }
    if (!converted) {
        give_block(pair, data);
        return CLIP_NOT_PREPARED;
    }

    double gain = pow(10.0, request.volume / 20.0);
    if (kaminoku) {
        int32_t L = out_length;
        int32_t tail = find_last_loud(data, L - frame, bits, channels, threshold);
        if (tail < 0) tail = 0;
        int32_t end = tail + tenth_bytes < L ? tail + tenth_bytes : L;
        fade_out_range(tail, end, data, bits, channels);
        int32_t head = find_first_loud(data, L, bits, channels, threshold);
        int32_t K;
        if (fade_in_bytes <= 0) {
            fade_in_range(0, 0, data, bits, channels);
            buffer.start = 0;
            K = 0;
        } else {
            K = head - fade_in_bytes;
            if (K < 0) {
                fade_in_range(0, head > 0 ? head : 0, data, bits, channels);
                buffer.start = 0;
                K = 0;
            } else {
                fade_in_range(K, head, data, bits, channels);
                buffer.start = K;
            }
        }
        int32_t lead = head - K < pause_bytes ? head - K : pause_bytes;
        pair.kaminoku_lead = whole_frames(lead, frame);
        buffer.length = end;
        apply_gain(K, out_length, data, bits, channels, gain);
    } else {
        Shaping shaping = {bits, channels, frame, threshold, tenth_bytes, fade_out_bytes, gain};
        if (repeat) {
            join_repeated_lower_verse(data, out_length, (int32_t)first_area, repeat_out, (int32_t)repeat_area, gap,
                                      pause_bytes, kaminoku_lead, shaping, buffer);
        } else {
            ShapedLowerVerse verse = shape_lower_verse(data, out_length, pause_bytes - kaminoku_lead, shaping);
            buffer.start = verse.start;
            buffer.length = verse.last + pause_bytes - kaminoku_lead;
        }
    }
    buffer.data = data;
    return CLIP_READY;
}
