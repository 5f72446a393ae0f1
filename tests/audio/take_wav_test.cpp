// WAV files brought in as takes: the standard layouts are read, anything else is named.
#include <gtest/gtest.h>

#include "audio/take_wav.h"
#include "support/test_support.h"

namespace {

// A chunk: id, size (given, or the body's), body, pad byte after an odd body.
Bytes chunk(const char* id, const Bytes& body, int64_t size = -1)
{
    Bytes b;
    // The default size of -1 stands for the body's real length. The parameter is 64 bits wide so
    // that a claim such as 0xFFFFFFF0 stays positive and is written as given instead of being
    // taken for the default.
    put_tag(b, id);
    put_u32(b, uint32_t(size < 0 ? int64_t(body.size()) : size));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte follows the real body length, not the claimed size, and is not counted in the
    // size field: a body of 3 bytes says 3 but takes up 4, so the next chunk starts on an even
    // offset.
    if (body.size() % 2) b.push_back(0);
    return b;
}

// Builds the body of a format chunk: 16 bytes when extra is 0, otherwise 18 + extra, since the
// count field is then written too. An extra of 2 gives 20 bytes, and 22 gives the 40 of the
// extensible form.
Bytes fmt_body(int tag, int channels, int rate, int bits, int extra = 0)
{
    Bytes b;
    put_u16(b, uint32_t(tag));
    put_u16(b, uint32_t(channels));
    put_u32(b, uint32_t(rate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo at 16 bits gives 192000 and 4.
    put_u32(b, uint32_t(rate * channels * bits / 8));
    put_u16(b, uint32_t(channels * bits / 8));
    put_u16(b, uint32_t(bits));
    if (extra) {
        put_u16(b, uint32_t(extra));
        for (int i = 0; i < extra; ++i) b.push_back(0);
    }
    return b;
}

// The extensible form: 22 extra bytes, the sub-format GUID starting with the given tag.
Bytes extensible_body(int channels, int rate, int sub_tag)
{
    Bytes b = fmt_body(0xFFFE, channels, rate, 16, 22);
    // The sub-format starts after the 16 basic bytes, the 2-byte count, 2 bytes of valid bits and
    // 4 of channel mask: 16 + 2 + 2 + 4 = 24. Only the low byte of the tag is set, which is enough
    // for the values 1 and 3 used here; the other extra bytes stay 0.
    b[24] = uint8_t(sub_tag);
    return b;
}

// Wraps finished chunks into a whole file. The outer size is always the true one, so a false claim
// in a case lies in a chunk's own size field alone.
Bytes riff(const std::vector<Bytes>& chunks)
{
    Bytes body;
    put_tag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    put_tag(b, "RIFF");
    // Counts the WAVE tag and the chunks, but not the 8 bytes of the RIFF tag and this field.
    put_u32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

}  // namespace

// Each case builds a file in memory, writes it out and reads it back through read_take_wav. At
// 8000 Hz mono a minute is 960000 bytes, so 960002 is the smallest length that is too long; the
// same claim over only 8 bytes of data must be reported as not a WAV instead, so the check against
// the file's real size has to win over the length limit.
TEST(TakeWav, StandardLayoutsAreReadAndEveryOtherFileIsNamedForWhatItIs)
{
    // 8 bytes, an even length, so no pad byte follows that could cover the ninth byte claimed in
    // one of the cases.
    const Bytes four_frames = pcm16({1, -2, 3, -4});
    const Bytes stereo = pcm16({1, 2, 3, 4});
    struct Case {
        const char* what;
        Bytes file;
        TakeWavRead result;
        int channels;
        std::vector<int16_t> samples;
    } cases[] = {
        {"plain PCM", riff({chunk("fmt ", fmt_body(1, 1, 44100, 16)), chunk("data", four_frames)}), TAKE_WAV_OK, 1,
         {1, -2, 3, -4}},
        {"stereo", riff({chunk("fmt ", fmt_body(1, 2, 48000, 16)), chunk("data", stereo)}), TAKE_WAV_OK, 2,
         {1, 2, 3, 4}},
        {"extensible PCM", riff({chunk("fmt ", extensible_body(1, 44100, 1)), chunk("data", four_frames)}), TAKE_WAV_OK,
         1, {1, -2, 3, -4}},
        {"chunks before and between, an odd one padded",
         riff({chunk("JUNK", Bytes(3, 7)), chunk("fmt ", fmt_body(1, 1, 44100, 16, 2)), chunk("LIST", Bytes(5, 1)),
               chunk("data", four_frames)}),
         TAKE_WAV_OK, 1, {1, -2, 3, -4}},
        {"a partial last frame is left out",
         riff({chunk("fmt ", fmt_body(1, 2, 44100, 16)), chunk("data", pcm16({1, 2, 3}))}), TAKE_WAV_OK, 2, {1, 2}},
        {"extensible float", riff({chunk("fmt ", extensible_body(1, 44100, 3)), chunk("data", four_frames)}),
         TAKE_WAV_NOT_PCM16, 1, {}},
        {"float", riff({chunk("fmt ", fmt_body(3, 1, 44100, 32)), chunk("data", four_frames)}), TAKE_WAV_NOT_PCM16, 1,
         {}},
        {"8 bits", riff({chunk("fmt ", fmt_body(1, 1, 44100, 8)), chunk("data", four_frames)}), TAKE_WAV_NOT_PCM16, 1,
         {}},
        {"24 bits", riff({chunk("fmt ", fmt_body(1, 1, 44100, 24)), chunk("data", Bytes(6, 0))}),
         TAKE_WAV_NOT_PCM16, 1, {}},
        {"three channels", riff({chunk("fmt ", fmt_body(1, 3, 44100, 16)), chunk("data", Bytes(12, 0))}),
         TAKE_WAV_NOT_PCM16, 3, {}},
        {"a rate of 4000 Hz", riff({chunk("fmt ", fmt_body(1, 1, 4000, 16)), chunk("data", four_frames)}),
         TAKE_WAV_NOT_PCM16, 1, {}},
        {"no RIFF", chunk("fmt ", fmt_body(1, 1, 44100, 16)), TAKE_WAV_NOT_WAV, 1, {}},
        {"data before its format", riff({chunk("data", four_frames), chunk("fmt ", fmt_body(1, 1, 44100, 16))}),
         TAKE_WAV_NOT_WAV, 1, {}},
        {"no data", riff({chunk("fmt ", fmt_body(1, 1, 44100, 16))}), TAKE_WAV_NOT_WAV, 1, {}},
        {"a short format", riff({chunk("fmt ", Bytes(14, 0)), chunk("data", four_frames)}), TAKE_WAV_NOT_WAV, 1, {}},
        {"data cut short", riff({chunk("fmt ", fmt_body(1, 1, 44100, 16)), chunk("data", four_frames, 100)}),
         TAKE_WAV_NOT_WAV, 1, {}},
        {"a chunk that claims more than the file",
         riff({chunk("fmt ", fmt_body(1, 1, 44100, 16)), chunk("LIST", Bytes(4, 0), 0xFFFFFFF0)}), TAKE_WAV_NOT_WAV, 1,
         {}},
        {"no whole frame", riff({chunk("fmt ", fmt_body(1, 1, 44100, 16)), chunk("data", Bytes(1, 0))}),
         TAKE_WAV_EMPTY, 1, {}},
        // Regression: a claim of over a minute in a file that holds four frames was called too long.
        {"data cut short, claiming over a minute",
         riff({chunk("fmt ", fmt_body(1, 1, 8000, 16)), chunk("data", four_frames, 8000 * 2 * 60 + 2)}),
         TAKE_WAV_NOT_WAV, 1, {}},
        {"a claim one byte over what the file holds",
         riff({chunk("fmt ", fmt_body(1, 1, 8000, 16)), chunk("data", four_frames, 9)}), TAKE_WAV_NOT_WAV, 1, {}},
        {"longer than a minute: a minute and one frame",
         riff({chunk("fmt ", fmt_body(1, 1, 8000, 16)), chunk("data", Bytes(8000 * 2 * 60 + 2, 0))}),
         TAKE_WAV_TOO_LONG, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch_path("take.wav");
        write_bytes(path, c.file);
        PcmFormat format;
        // Starts with a stale sample: a successful read must replace it, not append to it, and a
        // refused file must leave the vector empty.
        std::vector<int16_t> samples = {9};
        EXPECT_EQ(read_take_wav(path.c_str(), &format, &samples), c.result);
        EXPECT_EQ(samples, c.samples);
        // A file refused for its format must still report its channel count, as the case with 3
        // channels shows. For the other results the count in the table is only a filler.
        if (c.result == TAKE_WAV_OK || c.result == TAKE_WAV_NOT_PCM16) EXPECT_EQ(format.channels, c.channels);
    }
    // A path where no file was written gives its own result, distinct from a file that can be read
    // but is not a WAV.
    PcmFormat format;
    std::vector<int16_t> samples;
    EXPECT_EQ(read_take_wav(scratch_path("none.wav").c_str(), &format, &samples), TAKE_WAV_UNREADABLE);
}
