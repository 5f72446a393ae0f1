// Reading and writing WAV files: the accepted layouts and their messages, the written layout,
// silence, and files whose sizes lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "audio/wav_file.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "platform/headless/reset.h"
#include "platform/message_box.h"
#include "support/test_support.h"

namespace {

// The bytes up to and including the fmt chunk, with a fmt body of fmt_size bytes
// (16-bit stereo 22050 Hz in its first 16 bytes).
Bytes riff_fmt(uint32_t fmt_size, const char* form = "WAVE")
{
    Bytes b;
    put_tag(b, "RIFF");
    // The RIFF size stays 0 in these files. The accepted layouts built from this header show that
    // the reader does not hold the field against the real length.
    put_u32(b, 0);
    put_tag(b, form);
    put_tag(b, "fmt ");
    put_u32(b, fmt_size);
    put_u16(b, 1);
    put_u16(b, 2);
    put_u32(b, 22050);
    put_u32(b, 88200);
    put_u16(b, 4);
    put_u16(b, 16);
    // A body longer than 16 bytes is filled with 0xEE, so 17 adds one byte and 40 adds 24. The cap
    // at 64 lets a case declare a size such as 0x7FFFFFF0 without building it. A size under 16
    // still gets the full 16 bytes, so only the declared number is short.
    for (uint32_t i = 16; i < fmt_size && i < 64; ++i) b.push_back(0xEE);
    return b;
}

// The declared size is written as given, whatever the body holds, which is how the tests make
// files that lie. No pad byte follows an odd body, so a case that wants one adds it by hand.
Bytes chunk(const char* tag, const Bytes& body, uint32_t declared)
{
    Bytes b;
    put_tag(b, tag);
    put_u32(b, declared);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes chunk(const char* tag, const Bytes& body) { return chunk(tag, body, uint32_t(body.size())); }

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The bytes all differ, so reading 1, 2, 3, 4 after the search proves that the reader stopped
// exactly on the first sample byte.
const Bytes kPcm = {1, 2, 3, 4, 5, 6, 7, 8};

// What one search left behind. The outputs start at -1, a value no layout here holds, so a refusal
// that never touched them can be told from one that came after the format was read.
struct Opened {
    int32_t size, channels = -1, rate = -1, bits = -1;
    Bytes first_pcm;  // the bytes at the position the reader left
    std::vector<ShownBox> boxes;
};

Opened open_with_reader(const Bytes& file)
{
    std::string path = scratch_path("layout.wav");
    write_bytes(path, file);
    // Forgets the boxes of earlier cases. The callers expect at most one box, so a leftover would
    // be counted against this file.
    headless_reset();
    FILE* f = open_file(path.c_str(), "rb");
    Opened o;
    o.size = find_wav_data(f, &o.channels, &o.rate, &o.bits);
    uint8_t buf[4] = {0};
    // The read starts where the search left the stream. A file that ends early gives fewer than 4
    // bytes, and only those n are kept.
    size_t n = fread(buf, 1, 4, f);
    o.first_pcm.assign(buf, buf + n);
    fclose(f);
    o.boxes = headless_shown_boxes();
    return o;
}

}  // namespace

TEST(FindWavData, AcceptedAndRefusedLayouts)
{
    const std::string no_riff = "エラー: 不正なWaveファイル -> RIFFがない";
    const std::string no_fmt = "エラー: 不正なWaveファイル -> fmtがない";
    const std::string bad_fmt_size = "エラー: 不正なWaveファイル -> PCMWAVEFORMATのサイズ不正";
    const std::string no_data = "エラー: 不正なWaveファイル -> dataがない";
    // The message depends on how far the search got: this one when the chunk after fmt is neither
    // fact nor data, the one above when a fact chunk was passed and no data chunk followed it.
    const std::string no_fact_data = "エラー: 不正なWaveファイル -> fact, dataがない";
    const std::string bad_data_size = "エラー: 不正なWaveファイル -> dataのサイズ不正";
    Bytes no_fmt_file = riff_fmt(16) + chunk("data", kPcm);
    // Offset 12 follows "RIFF", the size and the form type, 4 bytes each, so this turns "fmt "
    // into "Fmt ". The tag must match in letter case too.
    no_fmt_file[12] = 'F';
    // Ends before the fmt size, which then reads as 0.
    const Bytes cut_before_fmt_size = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // Chunks are expected back to back, with no padding. With a fmt size of 17 and a pad byte, the
    // next tag is read as a zero byte and "dat", which matches nothing. Sizes act as signed 32-bit
    // numbers: 0xFFFFFFF0 as a fmt size is -16 and falls under the minimum of 16, and 0x80000000
    // as a data size is negative and refused.
    struct Case {
        const char* name;
        Bytes file;
        int32_t size;         // 0: refused or empty
        std::string message;  // empty: no message
        bool format_read;     // the outputs were filled
    } cases[] = {
        // accepted
        {"plain 16-byte fmt", riff_fmt(16) + chunk("data", kPcm), 8, "", true},
        {"form type not WAVE", riff_fmt(16, "AVI ") + chunk("data", kPcm), 8, "", true},
        {"18-byte fmt", riff_fmt(18) + chunk("data", kPcm), 8, "", true},
        {"40-byte fmt", riff_fmt(40) + chunk("data", kPcm), 8, "", true},
        {"odd fmt size, no pad byte", riff_fmt(17) + chunk("data", kPcm), 8, "", true},
        {"fact before data", riff_fmt(16) + chunk("fact", {9, 9, 9, 9}) + chunk("data", kPcm), 8, "", true},
        {"odd fact size, no pad byte", riff_fmt(16) + chunk("fact", {9, 9, 9}) + chunk("data", kPcm), 8, "", true},
        {"data size beyond the file", riff_fmt(16) + chunk("data", kPcm, 1000000), 1000000, "", true},
        // refused with a message
        {"empty file", {}, 0, no_riff, false},
        {"RIFX", Bytes{'R', 'I', 'F', 'X'} + Bytes(40, 0), 0, no_riff, false},
        {"no fmt at 12", no_fmt_file, 0, no_fmt, false},
        {"fmt size 15", riff_fmt(15) + chunk("data", kPcm), 0, bad_fmt_size, false},
        {"negative fmt size", riff_fmt(0xFFFFFFF0) + chunk("data", kPcm), 0, bad_fmt_size, false},
        {"ends before the fmt size", cut_before_fmt_size, 0, bad_fmt_size, false},
        {"odd fmt size written with a pad byte", riff_fmt(17) + Bytes{0} + chunk("data", kPcm), 0, no_fact_data, true},
        {"LIST after fmt", riff_fmt(16) + chunk("LIST", {1, 2, 3, 4}) + chunk("data", kPcm), 0, no_fact_data, true},
        {"fact then LIST", riff_fmt(16) + chunk("fact", {0, 0, 0, 0}) + chunk("LIST", {1, 2}) + chunk("data", kPcm), 0,
         no_data, true},
        {"huge fmt size", riff_fmt(0x7FFFFFF0) + chunk("data", kPcm), 0, no_fact_data, true},
        {"huge fact size", riff_fmt(16) + chunk("fact", {}, 0xFFFFFFF0) + chunk("data", kPcm), 0, no_data, true},
        {"ends after the fmt body", riff_fmt(16), 0, no_fact_data, true},
        {"data size of 2 GiB or more", riff_fmt(16) + chunk("data", kPcm, 0x80000000u), 0, bad_data_size, true},
        // refused without a message
        {"data size 0", riff_fmt(16) + chunk("data", {}), 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o = open_with_reader(c.file);
        EXPECT_EQ(o.size, c.size);
        if (c.message.empty()) {
            EXPECT_TRUE(o.boxes.empty()) << u8(o.boxes.empty() ? "" : o.boxes[0].text);
        } else {
            // Stops the test here when the count is wrong, since the lines below index the first
            // box.
            ASSERT_EQ(o.boxes.size(), 1u);
            EXPECT_EQ(u8(o.boxes[0].text), u8(c.message));
            EXPECT_EQ(o.boxes[0].caption, "");
            EXPECT_EQ(o.boxes[0].owner, nullptr);
            EXPECT_EQ(o.boxes[0].style, unsigned(BOX_OK));
        }
        // Being refused and having the format filled in are separate: a file that fails after its
        // fmt chunk, such as one with LIST next, has already set the outputs.
        if (c.format_read) {
            EXPECT_EQ(o.channels, 2);
            EXPECT_EQ(o.rate, 22050);
            EXPECT_EQ(o.bits, 16);
        } else {
            EXPECT_EQ(o.channels, -1);
        }
        if (c.size > 0) {
            EXPECT_EQ(o.first_pcm, (Bytes{1, 2, 3, 4}));
        }
    }
}

TEST(FindWavData, TakesOnlyChannelsRateAndBitsFromTheFmtBody)
{
    // The fmt body starts at offset 20: 12 bytes of RIFF header, then 8 of chunk tag and size. The
    // block align lies 12 bytes into that body, at 32.
    Bytes file = riff_fmt(16) + chunk("data", kPcm);
    file[20] = 3;     // format tag: floating point, not examined
    file[32] = 0x77;  // block align: not examined
    Opened o = open_with_reader(file);
    EXPECT_EQ(o.size, 8);
    EXPECT_EQ(o.channels, 2);
    EXPECT_EQ(o.bits, 16);
}

TEST(WavWriting, WrittenFileHasTheProgramsLayoutAndReadsBack)
{
    struct Case {
        PcmFormat format;
        int32_t silence_ms;
        size_t silence_bytes;
        // 8-bit samples are unsigned with their midpoint at 0x80, while 16-bit samples are signed
        // and rest at 0.
        uint8_t silence_byte;
    } cases[] = {
        {{16, 22050, 2}, 1, 88, 0x00},     // 88.2 bytes, truncated
        {{16, 22050, 1}, 300, 13230, 0x00},
        {{16, 44100, 2}, 3, 528, 0x00},    // 529.2 -> 529 -> 528, whole frames
        {{8, 11025, 1}, 10, 110, 0x80},
        {{16, 22050, 1}, -5, 0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format.bits_per_sample) + " bits " + std::to_string(c.silence_ms) + " ms");
        std::string path = scratch_path("written.wav");
        FILE* f = open_file(path.c_str(), "wb");
        WavSizeFields fields;
        ASSERT_TRUE(write_wav_header(f, c.format, &fields));
        EXPECT_EQ(fields.riff_size_pos, 4);
        // 12 bytes of RIFF header, 24 of fmt chunk and 4 of "data" put this size at 40 and the
        // first sample at 44.
        EXPECT_EQ(fields.data_size_pos, 40);
        fwrite(kPcm.data(), 1, kPcm.size(), f);
        write_silence(f, c.silence_ms, c.format);
        // Also closes the file, so the bytes are on disk when they are read back below. The sizes
        // can only be settled now, after the samples and the silence are written.
        ASSERT_TRUE(finish_wav_file(f, fields));

        Bytes file = read_bytes(path);
        ASSERT_EQ(file.size(), 44 + 8 + c.silence_bytes);
        Bytes expected = make_wav(c.format, kPcm + Bytes(c.silence_bytes, c.silence_byte));
        EXPECT_EQ(file, expected);

        Opened o = open_with_reader(file);
        EXPECT_EQ(o.size, int32_t(8 + c.silence_bytes));
        EXPECT_EQ(o.channels, c.format.channels);
        EXPECT_EQ(o.rate, c.format.sample_rate);
        EXPECT_EQ(o.bits, c.format.bits_per_sample);
    }
}

TEST(WavWriting, FailedWritesAreReportedNotHidden)
{
    std::string path = scratch_path("readonly.wav");
    write_bytes(path, make_wav({16, 22050, 1}, kPcm));
    FILE* f = open_file(path.c_str(), "rb");  // every write fails
    ASSERT_NE(f, nullptr);
    WavSizeFields fields;
    EXPECT_FALSE(write_wav_header(f, {16, 22050, 1}, &fields));
    // Puts the position at the end of the file, where the other tests also have it when they
    // finish a file.
    file_seek(f, 0, SEEK_END);
    EXPECT_FALSE(finish_wav_file(f, fields));  // closes the file all the same
}

// The size fields hold 32 bits: a file of 4 GiB or more (a long export with huge pauses) cannot
// be described, and must not be reported as written.
TEST(WavWriting, AFileTooLongForItsSizeFieldsIsAFailure)
{
    std::string path = scratch_path("huge.wav");
    FILE* f = open_file(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    WavSizeFields fields;
    ASSERT_TRUE(write_wav_header(f, {16, 22050, 1}, &fields));
    // A sparse file: one byte written just past 4 GiB + 8 (the RIFF size counts from byte 8)
    // takes no room on the disk.
    ASSERT_EQ(file_seek(f, int64_t(0x100000008), SEEK_SET), 0);
    // Seeking alone does not lengthen a file; this byte does. The length becomes 0x100000009, so
    // the RIFF size would be 0x100000001, which 32 bits would cut to 1.
    fputc(0, f);
    EXPECT_FALSE(finish_wav_file(f, fields));
    delete_file(path.c_str());
}

TEST(AppendWavData, AppendsTheDataOfAnotherFile)
{
    std::string a = scratch_path("a.wav"), out_path = scratch_path("joined.wav");
    write_bytes(a, make_wav({16, 22050, 1}, kPcm));
    FILE* out = open_file(out_path.c_str(), "wb");
    // Bytes already in the output must survive, and the samples must follow them directly, without
    // the source's header.
    fwrite("xy", 1, 2, out);
    headless_reset();
    EXPECT_EQ(append_wav_data(out, a.c_str()), 1);
    // A missing source returns 0 and shows no box, unlike a malformed one.
    EXPECT_EQ(append_wav_data(out, scratch_path("missing.wav").c_str()), 0);
    fclose(out);
    EXPECT_EQ(read_bytes(out_path), (Bytes{'x', 'y'} + kPcm));
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST(AppendWavData, RefusesBadFilesWithTheReadersMessages)
{
    std::string bad = scratch_path("bad.wav"), empty = scratch_path("empty.wav"), out_path = scratch_path("out.wav");
    write_bytes(bad, riff_fmt(16) + chunk("LIST", {1, 2, 3, 4}));
    write_bytes(empty, riff_fmt(16) + chunk("data", {}));
    FILE* out = open_file(out_path.c_str(), "wb");
    headless_reset();
    EXPECT_EQ(append_wav_data(out, bad.c_str()), 0);
    EXPECT_EQ(append_wav_data(out, empty.c_str()), 0);
    fclose(out);
    EXPECT_TRUE(read_bytes(out_path).empty());
    // Two refusals but one box: the file with an empty data chunk is turned down silently.
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("エラー: 不正なWaveファイル -> fact, dataがない"));
}

TEST(AppendWavData, ALyingDataSizeAppendsOnlyWhatTheFileHolds)
{
    // Claims nearly 2 GiB; holds 8 bytes. Nothing near that size is allocated or written.
    std::string liar = scratch_path("liar.wav"), out_path = scratch_path("out2.wav");
    // 0x7FFFFFF0 is still positive as a signed 32-bit number, so the reader accepts it and the
    // shortfall is met only while copying.
    write_bytes(liar, riff_fmt(16) + chunk("data", kPcm, 0x7FFFFFF0));
    FILE* out = open_file(out_path.c_str(), "wb");
    EXPECT_EQ(append_wav_data(out, liar.c_str()), 1);
    fclose(out);
    EXPECT_EQ(read_bytes(out_path), kPcm);
}

TEST(WavDataPresent, CountsOnlyTheBytesTheFileHolds)
{
    std::string path = scratch_path("short.wav");
    write_bytes(path, riff_fmt(16) + chunk("data", kPcm, 1000));
    FILE* f = open_file(path.c_str(), "rb");
    // The three outputs are optional; null is passed for each when only the size is wanted.
    int32_t declared = find_wav_data(f, nullptr, nullptr, nullptr);
    EXPECT_EQ(declared, 1000);
    EXPECT_EQ(wav_data_present(f, declared), 8);
    // The result is the smaller of the size asked for and the bytes left: 8 for 1000, 4 for 4.
    // Getting 4 after the first call shows that counting did not leave the stream at its end.
    EXPECT_EQ(wav_data_present(f, 4), 4);
    EXPECT_EQ(wav_data_present(f, 0), 0);
    fclose(f);
}
