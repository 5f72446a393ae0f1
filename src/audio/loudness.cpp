// Loudness through the standard meter library: each recording is decoded as the reading decodes
// it, block by block into the meter, with nothing written anywhere.
#include "audio/loudness.h"

#include <ebur128.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/ogg_decoder.h"
#include "platform/files.h"

namespace {
struct MeterDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
typedef std::unique_ptr<ebur128_state, MeterDeleter> Meter;
}  // namespace

Loudness measure_loudness(const std::vector<std::string>& paths)
{
    Loudness result;
    if (paths.empty()) return result;
    for (size_t i = 0; i < paths.size(); i++) {
        if (!path_exists(paths[i].c_str())) {
            result.failed = i;
            return result;
        }
    }

    // The meter takes the format of the first recording; a later one must share it, since the
    // reading would play it in that format.
    Meter meter;
    PcmFormat first;
    PcmSink sink;
    sink.begin = [&](const PcmFormat& format) {
        if (meter) return format.channels == first.channels && format.sample_rate == first.sample_rate;
        first = format;
        meter.reset(ebur128_init((unsigned)format.channels, (unsigned long)format.sample_rate, EBUR128_MODE_I));
        return meter != nullptr;
    };
    sink.block = [&](const int16_t* samples, size_t frames) {
        return ebur128_add_frames_short(meter.get(), samples, frames) == EBUR128_SUCCESS;
    };
    for (size_t i = 0; i < paths.size(); i++) {
        if (!decode_ogg_pcm(paths[i].c_str(), sink)) {
            result.status = LOUDNESS_UNDECODABLE;
            result.failed = i;
            return result;
        }
    }

    // Below the absolute gate (-70 LUFS) or shorter than one 400 ms block, the meter gives minus
    // infinity: there is nothing to measure.
    double lufs = -HUGE_VAL;
    if (ebur128_loudness_global(meter.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs)) {
        result.status = LOUDNESS_TOO_QUIET;
        return result;
    }
    result.status = LOUDNESS_MEASURED;
    result.lufs = lufs;
    return result;
}
