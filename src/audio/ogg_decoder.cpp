// OGG Vorbis to WAV with the reference decoder library. Called once per clip that is not in
// the caches, and once per file of an export; a take heard in the studio is read from memory.
#include "audio/ogg_decoder.h"

#include <ogg/ogg.h>
#define OV_EXCLUDE_STATIC_CALLBACKS  // the decoder brings its own file callbacks
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/wav_file.h"
#include "platform/files.h"

// ---- Sources: a file, or bytes in memory --------------------------------------------------

// Where the library and the page check read a recording from: the callbacks of its kind and the
// file or memory cursor they read.
struct OggSource {
    ov_callbacks callbacks;
    void* data;
};

static size_t read_callback(void* ptr, size_t size, size_t count, void* file)
{
    return fread(ptr, size, count, (FILE*)file);
}

static int seek_callback(void* file, ogg_int64_t offset, int whence) { return file_seek((FILE*)file, offset, whence); }

static long tell_callback(void* file) { return (long)file_tell((FILE*)file); }

// Bytes in memory read as a file is: a position that may lie past the end, where reads give
// nothing, as fseek allows; so the library takes the same steps over both and decodes the same.
struct MemoryCursor {
    const uint8_t* data;
    size_t size;
    uint64_t at;
};

// fread over the cursor: whole items only, as many as are left up to count.
static size_t memory_read(void* ptr, size_t size, size_t count, void* source)
{
    MemoryCursor* cursor = (MemoryCursor*)source;
    if (size == 0 || cursor->at >= cursor->size) return 0;
    size_t items = (cursor->size - size_t(cursor->at)) / size;
    if (items > count) items = count;
    memcpy(ptr, cursor->data + cursor->at, items * size);
    cursor->at += items * size;
    return items;
}

// fseek over the cursor: -1 for a position before the start or beyond 64 bits.
static int memory_seek(void* source, ogg_int64_t offset, int whence)
{
    MemoryCursor* cursor = (MemoryCursor*)source;
    int64_t from = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? int64_t(cursor->at)
                   : whence == SEEK_END ? int64_t(cursor->size)
                                        : -1;
    if (from < 0 || offset < -from || offset > INT64_MAX - from) return -1;
    cursor->at = uint64_t(from + offset);
    return 0;
}

static long memory_tell(void* source) { return (long)((MemoryCursor*)source)->at; }

// The source's read and seek, as the library calls them.
static size_t source_read(const OggSource& source, void* buffer, size_t size)
{
    return source.callbacks.read_func(buffer, 1, size, source.data);
}

static bool source_rewind(const OggSource& source) { return source.callbacks.seek_func(source.data, 0, SEEK_SET) == 0; }

// ---- Checks and decoding -----------------------------------------------------------------

// True when the file is exactly one whole stream: its first page starts it, every page belongs
// to it and follows the one before, and the last page ends it. The library skips a damaged page,
// stops at a missing end and goes on into a following stream without a word, so that a
// recording cut short or damaged would play as if it were whole; and a file of several streams
// makes the library lose memory at every open that fails. A recording is one stream, so
// anything else is refused before the library sees it. Reading the pages costs little beside
// decoding them.
static bool stream_is_whole(const OggSource& source)
{
    if (!source_rewind(source)) return false;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    bool whole = true, ended = false, any = false;
    long serial = 0, next_page = 0;
    for (;;) {
        long n = ogg_sync_pageseek(&sync, &page);
        if (n < 0) {  // bytes that are not a page, or a page that fails its checksum
            if (ended) continue;  // a tag or padding after the end harms nothing
            whole = false;
            break;
        }
        if (n > 0) {
            // Nothing follows the end but bytes that are not pages: a second stream, chained
            // or not, is refused, and so is a first page that does not start a stream.
            if (ended || (!any && !ogg_page_bos(&page))) {
                whole = false;
                break;
            }
            if (!any) {
                serial = ogg_page_serialno(&page);
                next_page = ogg_page_pageno(&page);
            }
            if (ogg_page_serialno(&page) != serial || ogg_page_pageno(&page) != next_page ||
                (any && ogg_page_bos(&page))) {
                whole = false;
                break;
            }
            next_page++;
            ended = ogg_page_eos(&page) != 0;
            any = true;
            continue;
        }
        char* buffer = ogg_sync_buffer(&sync, 1 << 16);
        if (!buffer) {
            whole = false;
            break;
        }
        size_t got = source_read(source, buffer, 1 << 16);
        if (got == 0) break;
        ogg_sync_wrote(&sync, long(got));
    }
    // Bytes still buffered at the end are a page that never came whole.
    if (sync.fill > sync.returned && !ended) whole = false;
    ogg_sync_clear(&sync);
    return whole && any && ended;
}

// Decodes an opened stream into the sink; false on a damaged stream or when the sink stops it.
static bool decode_stream(OggVorbis_File* vf, const PcmSink& sink)
{
    vorbis_info* info = ov_info(vf, -1);
    if (!info || info->channels < 1) return false;
    // The stream's header gives its rate as any 32-bit number; only one whose bytes per second
    // fit the WAV header's field names a recording (a damaged header gave 4294909504 Hz, which
    // became a negative rate in the WAV file).
    if (info->rate < 1 || (uint64_t)info->rate * 2 * (uint64_t)info->channels > 0xFFFFFFFFull) return false;
    PcmFormat format;
    format.bits_per_sample = 16;
    format.sample_rate = int32_t(info->rate);
    format.channels = info->channels;
    if (!sink.begin(format)) return false;

    // The PCM goes out in blocks of about 64 KiB: ov_read gives one packet, a few KiB, per call,
    // and the C library on Linux keeps a 4 KiB buffer (setvbuf without a buffer of its own does
    // not enlarge it), so writing each packet cost a system call: 18,000 in an export of 100 cards.
    // ov_read gives whole frames of little-endian samples, the order of the machines we run on.
    std::vector<int16_t> pcm(1 << 15);
    char* bytes = (char*)pcm.data();
    const size_t capacity = pcm.size() * sizeof(int16_t);
    const size_t room = 4096;  // more than a frame of any channel count: ov_read always fills some
    size_t filled = 0;
    int section = 0;
    int64_t frames = 0;
    const size_t frame_bytes = 2 * size_t(info->channels);
    for (;;) {
        long n = ov_read(vf, bytes + filled, int(capacity - filled), 0, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) return false;  // a hole or a bad link: the recording is damaged
        // A chained stream whose later part changes format cannot go into one WAV file.
        vorbis_info* now = ov_info(vf, section);
        if (!now || now->channels != info->channels || now->rate != info->rate) return false;
        filled += size_t(n);
        frames += int64_t(size_t(n) / frame_bytes);
        if (capacity - filled < room) {
            if (!sink.block(pcm.data(), filled / frame_bytes)) return false;
            filled = 0;
        }
    }
    if (filled > 0 && !sink.block(pcm.data(), filled / frame_bytes)) return false;
    // The decoded length must be the one the stream's own end position gives.
    return frames == ov_pcm_total(vf, -1);
}

// Opens the source as one whole Vorbis stream and hands it to decode; false when it cannot be
// opened, or what decode gives.
template <typename Decode>
static bool with_source(const OggSource& source, Decode decode)
{
    if (!stream_is_whole(source) || !source_rewind(source)) return false;
    OggVorbis_File vf;
    if (ov_open_callbacks(source.data, &vf, nullptr, 0, source.callbacks) != 0) return false;
    bool ok = decode(&vf);
    ov_clear(&vf);  // the callbacks have no close: the source is the caller's to close
    return ok;
}

// with_source over the recording at ogg_path.
template <typename Decode>
static bool with_stream(const char* ogg_path, Decode decode)
{
    FILE* in = open_file(ogg_path, "rb");
    if (!in) return false;
    OggSource source = {{read_callback, seek_callback, nullptr, tell_callback}, in};
    bool ok = with_source(source, decode);
    fclose(in);
    return ok;
}

// with_source over a recording held in memory.
template <typename Decode>
static bool with_bytes(OggBytes ogg, Decode decode)
{
    MemoryCursor cursor = {(const uint8_t*)ogg.data, ogg.data ? ogg.size : 0, 0};
    OggSource source = {{memory_read, memory_seek, nullptr, memory_tell}, &cursor};
    return with_source(source, decode);
}

int ogg_format(const char* ogg_path, PcmFormat* format)
{
    PcmSink sink;
    bool known = false;
    sink.begin = [&](const PcmFormat& decoded) {
        *format = decoded;
        known = true;
        return false;  // the format is all that is wanted
    };
    with_stream(ogg_path, [&](OggVorbis_File* vf) { return decode_stream(vf, sink); });
    return known ? 1 : 0;
}

int decode_ogg_pcm(const char* ogg_path, const PcmSink& sink)
{
    return with_stream(ogg_path, [&](OggVorbis_File* vf) { return decode_stream(vf, sink); }) ? 1 : 0;
}

int decode_ogg(const char* ogg_path, const char* wav_path)
{
    FILE* out = nullptr;
    bool ok = with_stream(ogg_path, [&](OggVorbis_File* vf) {
        out = open_file(wav_path, "wb");
        if (!out) return false;
        WavSizeFields fields;
        size_t frame_bytes = 0;
        PcmSink sink;
        sink.begin = [&](const PcmFormat& format) {
            frame_bytes = sizeof(int16_t) * size_t(format.channels);
            return write_wav_header(out, format, &fields);
        };
        sink.block = [&](const int16_t* samples, size_t frames) {
            size_t bytes = frames * frame_bytes;
            return fwrite(samples, 1, bytes, out) == bytes;
        };
        bool decoded = decode_stream(vf, sink);
        return finish_wav_file(out, fields) && decoded;
    });
    if (!ok && out) delete_file(wav_path);
    return ok ? 1 : 0;
}

int decode_ogg_pcm(OggBytes ogg, const PcmSink& sink)
{
    return with_bytes(ogg, [&](OggVorbis_File* vf) { return decode_stream(vf, sink); }) ? 1 : 0;
}

// A sink that appends the PCM to pcm (emptied first, its capacity kept) and notes the format.
static PcmSink memory_sink(PcmFormat* format, std::vector<uint8_t>* pcm)
{
    pcm->clear();
    PcmSink sink;
    sink.begin = [format](const PcmFormat& decoded) {
        *format = decoded;
        return true;
    };
    sink.block = [format, pcm](const int16_t* samples, size_t frames) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(samples);
        pcm->insert(pcm->end(), bytes, bytes + frames * sizeof(int16_t) * size_t(format->channels));
        return true;
    };
    return sink;
}

int decode_ogg_memory(const char* ogg_path, PcmFormat* format, std::vector<uint8_t>* pcm)
{
    return decode_ogg_pcm(ogg_path, memory_sink(format, pcm));
}

int decode_ogg_memory(OggBytes ogg, PcmFormat* format, std::vector<uint8_t>* pcm)
{
    return decode_ogg_pcm(ogg, memory_sink(format, pcm));
}
