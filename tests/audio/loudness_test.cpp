// The loudness of recordings: tones at known levels read back through the decoder agree with the
// meter fed the same tone directly and with the level the loudness scale gives a sine, and the
// recordings that cannot be measured say why.
#include <gtest/gtest.h>

#include <ebur128.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/loudness.h"
#include "audio/pcm.h"
#include "support/test_support.h"

namespace {

// A sine of `frequency` at `dbfs` (peak) for `seconds`, the same in every channel, interleaved.
std::vector<int32_t> tone(double dbfs, double frequency, int rate, int channels, double seconds)
{
    double amplitude = 32767.0 * std::pow(10.0, dbfs / 20.0);
    std::vector<int32_t> mono = sine(frequency, amplitude, rate, int(rate * seconds));
    std::vector<int32_t> out;
    for (int32_t s : mono)
        for (int c = 0; c < channels; c++) out.push_back(s);
    return out;
}

// The meter's loudness of PCM as it stands, with no decoder in between: the reference.
double reference_lufs(const std::vector<int32_t>& samples, int rate, int channels)
{
    ebur128_state* meter = ebur128_init(unsigned(channels), unsigned(rate), EBUR128_MODE_I);
    std::vector<short> pcm(samples.begin(), samples.end());
    ebur128_add_frames_short(meter, pcm.data(), pcm.size() / size_t(channels));
    double lufs = 0;
    ebur128_loudness_global(meter, &lufs);
    ebur128_destroy(&meter);
    return lufs;
}

std::string encoded(const std::string& name, const std::vector<int32_t>& samples, int rate, int channels)
{
    PcmFormat format;
    format.sample_rate = rate;
    format.channels = channels;
    std::string path = scratch_path(name);
    EXPECT_TRUE(encode_ogg(path, format, pcm16(samples)));
    return path;
}

TEST(Loudness, TonesMeasureAsTheMeterMeasuresThemAndAsTheScaleDefinesThem)
{
    // A sine in one channel is 3.01 LU below its peak level in dBFS; in both of two, at it.
    struct Case {
        double dbfs;
        int rate, channels;
        double expected_lufs;
    } cases[] = {
        {-10, 22050, 1, -13.01}, {-20, 22050, 1, -23.01}, {-30, 22050, 1, -33.01},
        {-20, 44100, 2, -20.0},  {-6, 48000, 1, -9.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dbfs) + " dBFS, " + std::to_string(c.rate) + " Hz, " + std::to_string(c.channels));
        std::vector<int32_t> samples = tone(c.dbfs, 997, c.rate, c.channels, 3.0);
        std::string path = encoded("tone.ogg", samples, c.rate, c.channels);
        // The reference, written as a WAV file and read back as the meter's input.
        write_bytes(scratch_path("tone.wav"), make_wav({16, c.rate, c.channels}, pcm16(samples)));
        Bytes wav = read_bytes(scratch_path("tone.wav"));
        std::vector<int32_t> from_wav = samples16(Bytes(wav.begin() + 44, wav.end()));
        double reference = reference_lufs(from_wav, c.rate, c.channels);

        Loudness measured = measure_loudness({path});
        ASSERT_EQ(measured.status, LOUDNESS_MEASURED);
        EXPECT_NEAR(measured.lufs, reference, 0.1);
        EXPECT_NEAR(measured.lufs, c.expected_lufs, 0.15);
    }
}

TEST(Loudness, RecordingsPlayedTogetherAreOneProgramme)
{
    // The prelude's upper and lower verse: a loud and a soft half give one loudness between them,
    // that of the two played one after the other.
    std::vector<int32_t> loud = tone(-10, 997, 22050, 1, 2.0), soft = tone(-16, 997, 22050, 1, 2.0);
    std::string first = encoded("first.ogg", loud, 22050, 1), second = encoded("second.ogg", soft, 22050, 1);
    std::vector<int32_t> both = loud;
    both.insert(both.end(), soft.begin(), soft.end());
    Loudness measured = measure_loudness({first, second});
    ASSERT_EQ(measured.status, LOUDNESS_MEASURED);
    EXPECT_NEAR(measured.lufs, reference_lufs(both, 22050, 1), 0.1);

    // A second recording in another format cannot be played after the first.
    std::string stereo = encoded("stereo.ogg", tone(-10, 997, 22050, 2, 1.0), 22050, 2);
    Loudness mixed = measure_loudness({first, stereo});
    EXPECT_EQ(mixed.status, LOUDNESS_UNDECODABLE);
    EXPECT_EQ(mixed.failed, 1u);
}

TEST(Loudness, WhatCannotBeMeasuredSaysWhy)
{
    std::string silent = encoded("silent.ogg", std::vector<int32_t>(22050 * 2, 0), 22050, 1);
    // Below the gate of -70 LUFS, and shorter than one 400 ms block of the measure.
    std::string faint = encoded("faint.ogg", tone(-75, 997, 22050, 1, 2.0), 22050, 1);
    std::string short_tone = encoded("short.ogg", tone(-10, 997, 22050, 1, 0.3), 22050, 1);
    std::string garbage = scratch_path("garbage.ogg");
    write_text(garbage, "OggS\x01 not a recording at all");
    std::string good = encoded("good.ogg", tone(-10, 997, 22050, 1, 1.0), 22050, 1);
    std::string missing = scratch_path("missing.ogg");

    struct Case {
        std::vector<std::string> paths;
        LoudnessStatus status;
        size_t failed;
    } cases[] = {
        {{silent}, LOUDNESS_TOO_QUIET, 0},    {{faint}, LOUDNESS_TOO_QUIET, 0},
        {{short_tone}, LOUDNESS_TOO_QUIET, 0}, {{garbage}, LOUDNESS_UNDECODABLE, 0},
        {{missing}, LOUDNESS_MISSING, 0},     {{good, missing}, LOUDNESS_MISSING, 1},
        {{good, garbage}, LOUDNESS_UNDECODABLE, 1}, {{}, LOUDNESS_MISSING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.empty() ? std::string("no path") : c.paths.back());
        Loudness measured = measure_loudness(c.paths);
        EXPECT_EQ(measured.status, c.status);
        EXPECT_EQ(measured.failed, c.failed);
    }
}

}  // namespace
