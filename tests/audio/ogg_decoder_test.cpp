// Decoding OGG Vorbis recordings into WAV files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <ogg/ogg.h>

#include "audio/ogg_decoder.h"
#include "audio/wav_file.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "platform/headless/reset.h"
#include "support/test_support.h"

namespace {

struct WavData {
    int32_t channels = 0, rate = 0, bits = 0;
    Bytes pcm;
};

WavData load_wav(const std::string& path)
{
    WavData w;
    PcmFormat format;
    if (!read_wav_pcm(path.c_str(), &format, &w.pcm)) ADD_FAILURE() << "cannot read " << u8(path);
    w.channels = format.channels;
    w.rate = format.sample_rate;
    w.bits = format.bits_per_sample;
    return w;
}

}  // namespace

TEST(DecodeOgg, MatchesTheReferenceDecoderToolSampleForSample)
{
    struct Case {
        const char* ogg;
        const char* reference;
        int32_t channels, rate;
    } cases[] = {
        {"tone.ogg", "tone.oggdec.wav", 2, 44100},
        {"mono22k.ogg", "mono22k.oggdec.wav", 1, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ogg);
        std::string out = scratch_path("decoded.wav");
        ASSERT_EQ(decode_ogg(fixture_path(c.ogg).c_str(), out.c_str()), 1);
        WavData ours = load_wav(out), ref = load_wav(fixture_path(c.reference));
        EXPECT_EQ(ours.channels, c.channels);
        EXPECT_EQ(ours.rate, c.rate);
        EXPECT_EQ(ours.bits, 16);
        ASSERT_EQ(ours.pcm.size(), ref.pcm.size());
        // The program's own layout: 44-byte header, sizes patched.
        Bytes file = read_bytes(out);
        EXPECT_EQ(file.size(), 44 + ours.pcm.size());
        EXPECT_EQ(file[16], 16);
        std::vector<int32_t> a = samples16(ours.pcm), b = samples16(ref.pcm);
#ifdef _WIN32
        // The Windows build of the decoder library rounds its float output alike but not always
        // to the same integer.
        const int tolerance = 1;
#else
        const int tolerance = 0;
#endif
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > tolerance) ++differing;
        EXPECT_EQ(differing, 0u);
    }
}

TEST(DecodeOgg, DecodesWhatTheEncoderWroteInItsRateAndChannels)
{
    PcmFormat format{16, 32000, 2};
    std::vector<int32_t> left = sine(300, 12000, 32000, 16000), both;
    for (int32_t s : left) {
        both.push_back(s);
        both.push_back(-s / 2);
    }
    std::string ogg = scratch_path("encoded.ogg"), out = scratch_path("encoded.wav");
    ASSERT_TRUE(encode_ogg(ogg, format, pcm16(both)));
    ASSERT_EQ(decode_ogg(ogg.c_str(), out.c_str()), 1);
    WavData w = load_wav(out);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 32000);
    EXPECT_EQ(w.pcm.size(), both.size() * 2);
}

TEST(DecodeOgg, JapaneseFolderNames)
{
    std::string folder = scratch_path("@読手ソ");
    ASSERT_TRUE(make_folder(folder.c_str()));
    std::string ogg = folder + "\\表_001_1.ogg", out = folder + "\\表.wav";
    write_bytes(ogg, read_bytes(fixture_path("mono22k.ogg")));
    EXPECT_EQ(decode_ogg(ogg.c_str(), out.c_str()), 1);
    EXPECT_EQ(load_wav(out).rate, 22050);
}

TEST(DecodeOgg, BadFilesFailAndLeaveNoWavFileBehind)
{
    Bytes good = read_bytes(fixture_path("tone.ogg"));
    ASSERT_GT(good.size(), 4000u);
    Bytes damaged = good;
    for (size_t i = good.size() / 2; i < good.size() / 2 + 200; ++i) damaged[i] ^= 0x5A;
    Bytes cut_before_end = good;
    cut_before_end.resize(good.size() - 300);
    struct Case {
        const char* name;
        bool exists;
        Bytes bytes;
    } cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"cut in half", true, Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"last byte missing", true, Bytes(good.begin(), good.end() - 1)},
        {"last page torn", true, cut_before_end},
        {"headers only", true, Bytes(good.begin(), good.begin() + 200)},
        {"a WAV file", true, make_wav({16, 22050, 1}, Bytes(4000, 1))},
        {"damaged inside", true, damaged},
    };
    headless_reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = scratch_path("bad.ogg"), out = scratch_path("bad-out.wav");
        delete_file(in.c_str());
        delete_file(out.c_str());
        if (c.exists) write_bytes(in, c.bytes);
        EXPECT_EQ(decode_ogg(in.c_str(), out.c_str()), 0);
        EXPECT_FALSE(file_exists(out));
    }
    EXPECT_TRUE(headless_shown_boxes().empty());  // the callers tell the user
}

// The offset of the last page of an OGG file.
static size_t last_page_offset(const Bytes& ogg)
{
    for (size_t i = ogg.size() - 4; i > 0; --i)
        if (ogg[i] == 'O' && ogg[i + 1] == 'g' && ogg[i + 2] == 'g' && ogg[i + 3] == 'S') return i;
    return 0;
}

// A recording is exactly one stream. A first stream that lost its last pages, followed by any
// other stream, once decoded short and passed as whole; files of several streams also make the
// decoder library lose memory at every failed open. Each is refused before the library sees it.
TEST(DecodeOgg, AFileThatIsNotExactlyOneWholeStreamIsRefused)
{
    PcmFormat mono;
    std::string a = scratch_path("a.ogg"), b = scratch_path("b.ogg");
    ASSERT_TRUE(encode_ogg(a, mono, pcm16(sine(440, 12000, 22050, 44100))));
    ASSERT_TRUE(encode_ogg(b, mono, pcm16(sine(660, 12000, 22050, 11025))));
    Bytes first = read_bytes(a), second = read_bytes(b);
    size_t last = last_page_offset(first);
    ASSERT_GT(last, 0u);
    Bytes cut(first.begin(), first.begin() + (std::ptrdiff_t)last);
    // The first page is the identification header alone, well under 100 bytes.
    size_t second_page = last_page_offset(Bytes(first.begin(), first.begin() + 100));
    ASSERT_GT(second_page, 0u);
    Bytes without_start(first.begin() + (std::ptrdiff_t)second_page, first.end());
    auto join = [](Bytes x, const Bytes& y) {
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut at a page, then another stream", join(cut, second)},
        {"cut at a page, then the same stream again", join(cut, first)},
        {"two whole streams", join(first, second)},
        {"a page of the stream after its end", join(first, Bytes(first.begin() + (std::ptrdiff_t)last, first.end()))},
        {"cut at a page", cut},
        {"no first page", without_start},
    };
    headless_reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = scratch_path("chained.ogg"), out = scratch_path("chained.wav");
        delete_file(out.c_str());
        write_bytes(in, c.bytes);
        EXPECT_EQ(decode_ogg(in.c_str(), out.c_str()), 0);
        EXPECT_FALSE(file_exists(out));
    }
}

// The identification header gives the rate as any 32-bit number; a rate whose bytes per second
// do not fit the WAV header is no recording (found by fuzzing: 4294909504 Hz became a negative
// rate in the decoded file).
TEST(DecodeOgg, ARateTheWavHeaderCannotHoldIsRefused)
{
    PcmFormat mono;
    std::string good = scratch_path("rate.ogg");
    ASSERT_TRUE(encode_ogg(good, mono, pcm16(sine(440, 12000, 22050, 4410))));
    Bytes original = read_bytes(good);
    // The first page holds the identification header alone: "\x01vorbis", version, channels, rate.
    ASSERT_EQ(std::string(original.begin() + 28, original.begin() + 35), "\x01vorbis");
    struct Case {
        uint32_t rate;
        int expected;
    } cases[] = {{0xFFFF1E40u, 0}, {0x80000000u, 0}, {0x7FFFFFFFu, 1}, {22050, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        Bytes bytes = original;
        for (int i = 0; i < 4; i++) bytes[40 + i] = uint8_t(c.rate >> (8 * i));
        ogg_page page;
        page.header = bytes.data();
        page.header_len = 27 + bytes[26];
        page.body = bytes.data() + page.header_len;
        page.body_len = 0;
        for (int i = 0; i < bytes[26]; i++) page.body_len += bytes[27 + i];
        ogg_page_checksum_set(&page);
        std::string in = scratch_path("rate-changed.ogg"), out = scratch_path("rate-changed.wav");
        write_bytes(in, bytes);
        delete_file(out.c_str());
        EXPECT_EQ(decode_ogg(in.c_str(), out.c_str()), c.expected);
        if (c.expected) EXPECT_EQ(uint32_t(load_wav(out).rate), c.rate);
    }
}

TEST(DecodeOgg, BytesAfterTheEndOfTheStreamAreHarmless)
{
    Bytes tagged = read_bytes(fixture_path("mono22k.ogg"));
    for (const char* c = "TAG trailing bytes some tools append"; *c; ++c) tagged.push_back(uint8_t(*c));
    std::string in = scratch_path("tagged.ogg"), out = scratch_path("tagged.wav");
    write_bytes(in, tagged);
    EXPECT_EQ(decode_ogg(in.c_str(), out.c_str()), 1);
    EXPECT_TRUE(file_exists(out));
}

// A take heard in the studio is decoded from the bytes in memory. For any bytes, the memory path
// must give what a decode of a file holding them gives: the same samples in the same format from
// a good recording (the library seeks to the end and back to measure the stream, which the
// memory's cursor must answer as a file does), and a refusal of everything the file's checks refuse.
TEST(DecodeOgg, BytesInMemoryDecodeAsTheFileOfThoseBytes)
{
    PcmFormat mono, stereo{16, 32000, 2};
    std::vector<int32_t> left = sine(300, 12000, 32000, 16000), both;
    for (int32_t s : left) {
        both.push_back(s);
        both.push_back(-s / 2);
    }
    std::string a = scratch_path("memory-mono.ogg"), b = scratch_path("memory-stereo.ogg");
    ASSERT_TRUE(encode_ogg(a, mono, pcm16(sine(440, 12000, 22050, 30000))));
    ASSERT_TRUE(encode_ogg(b, stereo, pcm16(both)));
    const Bytes good = read_bytes(a), two_channels = read_bytes(b);
    Bytes tagged = good, damaged = good, two_streams = good;
    for (const char* c = "TAG trailing bytes"; *c; ++c) tagged.push_back(uint8_t(*c));
    for (size_t i = good.size() / 2; i < good.size() / 2 + 200; ++i) damaged[i] ^= 0x5A;
    two_streams.insert(two_streams.end(), two_channels.begin(), two_channels.end());
    struct Case {
        const char* name;
        Bytes bytes;
        int decoded;
    } cases[] = {
        {"mono", good, 1},
        {"stereo", two_channels, 1},
        {"bytes after the end", tagged, 1},
        {"the reference tool's fixture", read_bytes(fixture_path("tone.ogg")), 1},
        {"empty", {}, 0},
        {"cut in half", Bytes(good.begin(), good.begin() + (std::ptrdiff_t)good.size() / 2), 0},
        {"last byte missing", Bytes(good.begin(), good.end() - 1), 0},
        {"damaged inside", damaged, 0},
        {"two whole streams", two_streams, 0},
        {"a WAV file", make_wav({16, 22050, 1}, Bytes(4000, 1)), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = scratch_path("memory-same.ogg");
        write_bytes(path, c.bytes);
        PcmFormat from_file, from_memory;
        std::vector<uint8_t> file_pcm, memory_pcm(100, 7);  // what it held before goes
        ASSERT_EQ(decode_ogg_memory(path.c_str(), &from_file, &file_pcm), c.decoded);
        EXPECT_EQ(decode_ogg_memory(OggBytes{c.bytes.data(), c.bytes.size()}, &from_memory, &memory_pcm), c.decoded);
        if (!c.decoded) continue;
        EXPECT_GT(file_pcm.size(), 10000u);
        EXPECT_EQ(from_memory.sample_rate, from_file.sample_rate);
        EXPECT_EQ(from_memory.channels, from_file.channels);
        EXPECT_EQ(from_memory.bits_per_sample, 16);
        EXPECT_TRUE(memory_pcm == file_pcm) << memory_pcm.size() << " bytes from memory, " << file_pcm.size() << " from the file";
    }
}
