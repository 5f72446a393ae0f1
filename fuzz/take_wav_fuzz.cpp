// WAV files a reader brings into the studio: the input is the whole file. The take reader runs
// on it, then the trimming of what it read.
//
// Invariants: a file read as a take has a take's format (16 bits, one or two channels, a rate of
// 8000..192000 Hz), whole frames, at least one and at most a minute of them, and samples that are
// the file's own bytes; a file refused leaves no samples; the trimmed span lies within the take,
// is not empty, and is found exactly when some frame reaches the threshold.
#include <cstring>
#include <string>
#include <vector>

#include "audio/take.h"
#include "audio/take_wav.h"
#include "fuzz_support.h"

static std::string g_path;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    g_path = std::string(FUZZ_FOLDER) + "\\001_1.wav";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_reset();
    memory_file_put(g_path, data, size);
    PcmFormat format;
    std::vector<int16_t> samples;
    TakeWavRead read = read_take_wav(g_path.c_str(), &format, &samples);
    if (read != TAKE_WAV_OK) {
        fuzz_expect(samples.empty(), "a refused file leaves no samples");
        return 0;
    }
    fuzz_expect(format.bits_per_sample == 16 && (format.channels == 1 || format.channels == 2)
                    && format.sample_rate >= 8000 && format.sample_rate <= 192000,
                "a take has a take's format");
    const size_t channels = size_t(format.channels), frames = samples.size() / channels;
    fuzz_expect(samples.size() % channels == 0 && frames >= 1 && frames <= take_max_frames(format),
                "a take is whole frames, at least one and at most a minute");
    fuzz_expect(samples.size() * 2 <= size, "a take holds no more than the file");
    // The samples are a run of the file's bytes.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    const size_t n = samples.size() * 2;
    bool found = false;
    for (size_t at = 12; !found && at + n <= size; ++at) found = memcmp(data + at, bytes, n) == 0;
    fuzz_expect(found, "a take's samples are the file's bytes");

    TakeSpan span;
    const bool kept = trim_take(format, samples.data(), frames, 0.01, &span);
    bool loud = false;
    for (size_t f = 0; f < frames && !loud; ++f) {
        int32_t a = samples[f * channels], level = a < 0 ? -a : a;
        if (channels == 2) {
            int32_t b = samples[f * channels + 1];
            level = (level + (b < 0 ? -b : b)) >> 1;
        }
        loud = level >= 327;
    }
    fuzz_expect(kept == loud, "a take is kept exactly when a frame reaches the threshold");
    if (kept) fuzz_expect(span.first < span.end && span.end <= frames, "the trimmed span lies within the take");
    return 0;
}
