// OGG Vorbis to WAV with the reference decoder library. Called once per clip that is not in
// the caches, and once per file of an export.
#include "audio/ogg_decoder.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <vector>

#include "audio/wav_file.h"
#include "platform/platform.h"

static size_t read_callback(void* ptr, size_t size, size_t count, void* file)
{
    return fread(ptr, size, count, (FILE*)file);
}

static int seek_callback(void* file, ogg_int64_t offset, int whence) { return file_seek((FILE*)file, offset, whence); }

static long tell_callback(void* file) { return (long)file_tell((FILE*)file); }

// True when the file ends with a complete page that closes its stream. A file cut short (a
// broken copy or download) loses its last pages; the library itself would decode what is left
// and report success.
static bool ends_with_stream_end(FILE* file)
{
    // A page is at most 65307 bytes, so the last two 64 KiB hold the last page whole.
    const int64_t tail_size = 2 * 65536;
    if (file_seek(file, 0, SEEK_END) != 0) return false;
    int64_t size = file_tell(file);
    int64_t start = size > tail_size ? size - tail_size : 0;
    if (file_seek(file, start, SEEK_SET) != 0) return false;

    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(size - start));
    size_t got = fread(buffer, 1, size_t(size - start), file);
    ogg_sync_wrote(&sync, long(got));
    bool last_is_end = false;
    int64_t consumed = 0;
    ogg_page page;
    for (;;) {
        long n = ogg_sync_pageseek(&sync, &page);
        if (n == 0) break;  // only an incomplete page (or nothing) is left
        consumed += n < 0 ? -n : n;
        if (n > 0) last_is_end = ogg_page_eos(&page) != 0;
    }
    ogg_sync_clear(&sync);
    return last_is_end && consumed == int64_t(got);
}

// Decodes an opened stream into the WAV file out; false on a damaged stream or a failed write.
static bool decode_stream(OggVorbis_File* vf, FILE* out, WavSizeFields* fields)
{
    vorbis_info* info = ov_info(vf, -1);
    if (!info || info->channels < 1) return false;
    PcmFormat format;
    format.bits_per_sample = 16;
    format.sample_rate = int32_t(info->rate);
    format.channels = info->channels;
    if (!write_wav_header(out, format, fields)) return false;

    std::vector<char> pcm(1 << 16);
    int section = 0;
    int64_t frames = 0;
    const int64_t frame_bytes = 2 * int64_t(info->channels);
    for (;;) {
        long n = ov_read(vf, pcm.data(), int(pcm.size()), 0, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) return false;  // a hole or a bad link: the recording is damaged
        // A chained stream whose later part changes format cannot go into one WAV file.
        vorbis_info* now = ov_info(vf, section);
        if (!now || now->channels != info->channels || now->rate != info->rate) return false;
        if (fwrite(pcm.data(), 1, size_t(n), out) != size_t(n)) return false;
        frames += n / frame_bytes;
    }
    // A damaged page is skipped by the library without a word; the recording then comes out
    // shorter than its own end position says.
    return frames == ov_pcm_total(vf, -1);
}

int decode_ogg(const char* ogg_path, const char* wav_path)
{
    FILE* in = open_file(ogg_path, "rb");
    if (!in) return 0;
    if (!ends_with_stream_end(in) || file_seek(in, 0, SEEK_SET) != 0) {
        fclose(in);
        return 0;
    }
    OggVorbis_File vf;
    ov_callbacks callbacks = {read_callback, seek_callback, nullptr, tell_callback};
    if (ov_open_callbacks(in, &vf, nullptr, 0, callbacks) != 0) {
        fclose(in);
        return 0;
    }

    FILE* out = open_file(wav_path, "wb");
    bool ok = out != nullptr;
    if (ok) {
        setvbuf(out, nullptr, _IOFBF, 1 << 16);
        WavSizeFields fields;
        ok = decode_stream(&vf, out, &fields);
        ok = finish_wav_file(out, fields) && ok;
    }
    ov_clear(&vf);  // the callbacks have no close: the file is ours to close
    fclose(in);
    if (!ok && out) delete_file(wav_path);
    return ok ? 1 : 0;
}
