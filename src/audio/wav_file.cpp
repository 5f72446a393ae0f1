// RIFF WAVE reading and writing. Every file is opened and closed by the caller, except that
// finish_wav_file closes the file it completes.
#include "audio/wav_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/message_box.h"

uint16_t block_align(const PcmFormat& format)
{
    return uint16_t(uint16_t(format.bits_per_sample / 8) * uint16_t(format.channels));
}

uint32_t byte_rate(const PcmFormat& format) { return uint32_t(format.sample_rate) * block_align(format); }

static uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

static uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Reads exactly n bytes into a zeroed buffer; a short read leaves the rest zero.
static void read_some(FILE* file, uint8_t* buffer, size_t n)
{
    memset(buffer, 0, n);
    size_t got = fread(buffer, 1, n, file);
    (void)got;
}

// Shows a layout message the way the reader reports a bad file: no owner, empty caption.
static int32_t refuse(const char* text)
{
    message_box(nullptr, text, "", BOX_OK);
    return 0;
}

int32_t find_wav_data(FILE* file, int32_t* channels, int32_t* sample_rate, int32_t* bits)
{
    uint8_t four[4];
    file_seek(file, 0, SEEK_SET);
    read_some(file, four, 4);
    if (memcmp(four, "RIFF", 4) != 0) return refuse("エラー: 不正なWaveファイル -> RIFFがない");

    file_seek(file, 12, SEEK_SET);
    read_some(file, four, 4);
    if (memcmp(four, "fmt ", 4) != 0) return refuse("エラー: 不正なWaveファイル -> fmtがない");

    read_some(file, four, 4);
    int32_t fmt_size = int32_t(le32(four));
    if (fmt_size < 16) return refuse("エラー: 不正なWaveファイル -> PCMWAVEFORMATのサイズ不正");

    uint8_t body[16];
    read_some(file, body, 16);
    if (channels) *channels = le16(body + 2);
    if (sample_rate) *sample_rate = int32_t(le32(body + 4));
    if (bits) *bits = le16(body + 14);

    // The chunk after "fmt " follows at once: no pad byte after an odd size.
    file_seek(file, 20 + int64_t(fmt_size), SEEK_SET);
    read_some(file, four, 4);
    if (memcmp(four, "fact", 4) == 0) {
        read_some(file, four, 4);
        file_seek(file, int64_t(le32(four)), SEEK_CUR);
        read_some(file, four, 4);
        if (memcmp(four, "data", 4) != 0) return refuse("エラー: 不正なWaveファイル -> dataがない");
    } else if (memcmp(four, "data", 4) != 0) {
        return refuse("エラー: 不正なWaveファイル -> fact, dataがない");
    }

    read_some(file, four, 4);
    uint32_t data_size = le32(four);
    // 2 GiB or more cannot be held in the signed size the readers use; no real clip is that long.
    if (data_size > 0x7FFFFFFFu) return refuse("エラー: 不正なWaveファイル -> dataのサイズ不正");
    return int32_t(data_size);
}

int32_t wav_data_present(FILE* file, int32_t declared)
{
    if (declared <= 0) return 0;
    int64_t here = file_tell(file);
    if (here < 0 || file_seek(file, 0, SEEK_END) != 0) return 0;
    int64_t end = file_tell(file);
    file_seek(file, here, SEEK_SET);
    int64_t left = end - here;
    if (left <= 0) return 0;
    return left < declared ? int32_t(left) : declared;
}

bool read_wav_pcm(const char* path, PcmFormat* format, std::vector<uint8_t>* pcm)
{
    FILE* file = open_file(path, "rb");
    if (!file) return false;
    PcmFormat f;
    int32_t declared = find_wav_data(file, &f.channels, &f.sample_rate, &f.bits_per_sample);
    int32_t len = wav_data_present(file, declared);
    pcm->assign(size_t(len), 0);
    size_t got = fread(pcm->data(), 1, pcm->size(), file);
    (void)got;  // a short read leaves zeros
    fclose(file);
    if (format) *format = f;
    return declared != 0;
}

int append_wav_data(FILE* out, const char* path)
{
    FILE* in = open_file(path, "rb");
    if (!in) return 0;
    int32_t declared = find_wav_data(in, nullptr, nullptr, nullptr);
    int32_t left = wav_data_present(in, declared);
    bool ok = declared > 0;
    // Copied in pieces: the size of a source file never decides an allocation.
    std::vector<uint8_t> piece(left < (1 << 16) ? (left > 0 ? left : 1) : (1 << 16));
    while (ok && left > 0) {
        size_t want = size_t(left) < piece.size() ? size_t(left) : piece.size();
        size_t got = fread(piece.data(), 1, want, in);
        if (got == 0) break;
        if (fwrite(piece.data(), 1, got, out) != got) ok = false;
        left -= int32_t(got);
    }
    fclose(in);
    return ok ? 1 : 0;
}

bool write_wav_header(FILE* file, const PcmFormat& format, WavSizeFields* fields)
{
    uint8_t record[16];
    uint16_t align = block_align(format);
    uint32_t rate = uint32_t(format.sample_rate), bytes = byte_rate(format);
    uint16_t channels = uint16_t(format.channels), bits = uint16_t(format.bits_per_sample);
    const uint16_t pcm_tag = 1;
    memcpy(record + 0, &pcm_tag, 2);  // the build targets are little-endian
    memcpy(record + 2, &channels, 2);
    memcpy(record + 4, &rate, 4);
    memcpy(record + 8, &bytes, 4);
    memcpy(record + 12, &align, 2);
    memcpy(record + 14, &bits, 2);
    const uint32_t zero = 0, sixteen = 16;

    WavSizeFields at;
    if (fwrite("RIFF", 4, 1, file) != 1) return false;
    at.riff_size_pos = file_tell(file);
    if (fwrite(&zero, 4, 1, file) != 1) return false;
    if (fwrite("WAVE", 4, 1, file) != 1) return false;
    if (fwrite("fmt ", 4, 1, file) != 1) return false;
    if (fwrite(&sixteen, 4, 1, file) != 1) return false;
    if (fwrite(record, 16, 1, file) != 1) return false;
    if (fwrite("data", 4, 1, file) != 1) return false;
    at.data_size_pos = file_tell(file);
    if (fwrite(&zero, 4, 1, file) != 1) return false;
    if (fields) *fields = at;
    return true;
}

int64_t silence_length(int32_t milliseconds, const PcmFormat& format)
{
    int64_t align = block_align(format);
    if (align == 0) return 0;
    int64_t n = int64_t((double(milliseconds) / 1000) * double(byte_rate(format)));
    return n > 0 ? align * (n / align) : 0;
}

void write_silence(FILE* file, int32_t milliseconds, const PcmFormat& format)
{
    int64_t n = silence_length(milliseconds, format);
    static const uint8_t zeros[4096] = {0};
    uint8_t eight_bit[4096];
    const uint8_t* fill = zeros;
    if (format.bits_per_sample == 8) {
        memset(eight_bit, 0x80, sizeof eight_bit);
        fill = eight_bit;
    }
    while (n > 0) {
        size_t piece = n < int64_t(sizeof zeros) ? size_t(n) : sizeof zeros;
        if (fwrite(fill, 1, piece, file) != piece) return;
        n -= int64_t(piece);
    }
}

bool finish_wav_file(FILE* file, const WavSizeFields& fields)
{
    int64_t end = file_tell(file);
    uint32_t riff_size = uint32_t(end - 8);
    uint32_t data_size = uint32_t(end - fields.data_size_pos - 4);
    // The size fields hold 32 bits: a longer file cannot be described and is a failure.
    bool ok = end >= 44 && end - 8 <= int64_t(UINT32_MAX);
    ok = ok && file_seek(file, fields.riff_size_pos, SEEK_SET) == 0 && fwrite(&riff_size, 4, 1, file) == 1;
    ok = ok && file_seek(file, fields.data_size_pos, SEEK_SET) == 0 && fwrite(&data_size, 4, 1, file) == 1;
    // A flush that fails at close means the file on disk is not what was written.
    if (fclose(file) != 0) ok = false;
    return ok;
}
