// The studio's encoder: what it writes decodes, with the program's own decoder, to the take.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/ogg_decoder.h"
#include "audio/ogg_encoder.h"
#include "base/user_file.h"
#include "support/test_support.h"

namespace {

// Something like a spoken syllable train: a voiced tone with a drifting pitch and its harmonics,
// opening and closing four times a second, at a speaking level.
std::vector<int16_t> voiced(int rate, int channels, double seconds)
{
    const size_t frames = size_t(rate * seconds);
    std::vector<int16_t> s(frames * size_t(channels));
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        phase += 2 * M_PI * (180.0 + 30.0 * std::sin(2 * M_PI * 0.7 * t)) / rate;
        const double envelope = 0.5 - 0.5 * std::cos(2 * M_PI * 4.0 * t);
        const double v = envelope * (0.5 * std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase));
        for (int c = 0; c < channels; ++c) s[i * size_t(channels) + size_t(c)] = int16_t(std::lround(v * 12000 * (1 + c)));
    }
    return s;
}

// Error-to-signal ratio of decoded against the original, in dB over the whole take.
double error_db(const std::vector<int16_t>& original, const std::vector<uint8_t>& decoded)
{
    const int16_t* d = reinterpret_cast<const int16_t*>(decoded.data());
    double signal = 0, error = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        signal += double(original[i]) * original[i];
        error += (double(d[i]) - original[i]) * (double(d[i]) - original[i]);
    }
    return 10 * std::log10(error / signal);
}

}  // namespace

// The codec's error is measured as the energy of the difference between the decoded and the
// original samples against the energy of the original, over the whole take. A perceptual codec
// does not keep the waveform exactly; at the studio's quality a voiced take comes back about
// 37 dB under its own level (30 dB is asked), at its exact length and format.
TEST(OggEncoder, ATakeDecodesToItsFormatItsLengthAndCloseToItsSamples)
{
    for (int channels : {1, 2})
        for (int rate : {44100, 22050, 48000}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << channels << " channels");
            PcmFormat format;
            format.sample_rate = rate;
            format.channels = channels;
            const std::vector<int16_t> take = voiced(rate, channels, 2.0);
            std::string bytes;
            ASSERT_TRUE(encode_ogg(format, take.data(), take.size() / size_t(channels), STUDIO_OGG_QUALITY, &bytes));
            const std::string path = scratch_path("encoded.ogg");
            ASSERT_TRUE(write_user_file(path.c_str(), bytes));
            PcmFormat decoded_format;
            std::vector<uint8_t> decoded;
            ASSERT_EQ(decode_ogg_memory(path.c_str(), &decoded_format, &decoded), 1);
            EXPECT_EQ(decoded_format.sample_rate, rate);
            EXPECT_EQ(decoded_format.channels, channels);
            ASSERT_EQ(decoded.size(), take.size() * 2);
            EXPECT_LT(error_db(take, decoded), -30.0);
            std::string again;
            ASSERT_TRUE(encode_ogg(format, take.data(), take.size() / size_t(channels), STUDIO_OGG_QUALITY, &again));
            EXPECT_TRUE(again == bytes) << "the same take gives the same file";
        }
}

TEST(OggEncoder, RefusesWhatItCannotEncodeAndLeavesNothing)
{
    const std::vector<int16_t> take(100, 0);
    PcmFormat eight_bit, no_channel, odd_rate;
    eight_bit.bits_per_sample = 8;
    no_channel.channels = 0;
    odd_rate.sample_rate = 0;
    for (const PcmFormat& format : {eight_bit, no_channel, odd_rate}) {
        std::string bytes = "old";
        EXPECT_FALSE(encode_ogg(format, take.data(), 100, STUDIO_OGG_QUALITY, &bytes));
        EXPECT_TRUE(bytes.empty());
    }
    std::string bytes;
    PcmFormat fine;
    EXPECT_FALSE(encode_ogg(fine, take.data(), 100, 1.5f, &bytes));
    // An empty take is a valid, empty recording.
    EXPECT_TRUE(encode_ogg(fine, take.data(), 0, STUDIO_OGG_QUALITY, &bytes));
}
