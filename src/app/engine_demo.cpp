// A small run of the audio engine, until the windowed program exists: synthesises a clip with
// silence around a tone, encodes it as OGG Vorbis, decodes it back through the program's
// decoder, measures its silences, and changes its pitch and speed.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/clip_analysis.h"
#include "audio/ogg_decoder.h"
#include "audio/pcm.h"
#include "audio/resample.h"
#include "audio/time_scale.h"
#include "audio/wav_file.h"
#include "ogg_writer.h"
#include "platform/platform.h"

int main()
{
    const int rate = 22050;
    // 0.5 s of silence, 2 s of a 220 Hz voice-like tone, 0.7 s of silence.
    std::vector<int16_t> pcm(size_t(rate * 3.2), 0);
    for (int i = 0; i < rate * 2; ++i) {
        double t = double(i) / rate;
        double v = 0.6 * std::sin(2 * M_PI * 220 * t) + 0.25 * std::sin(2 * M_PI * 440 * t);
        pcm[size_t(rate / 2 + i)] = int16_t(12000 * v);
    }
    const char* ogg = "engine_demo.ogg";
    const char* wav = "engine_demo.wav";
    if (!write_ogg_file(ogg, pcm, 1, rate) || !decode_ogg(ogg, wav)) {
        printf("the demo clip could not be made or decoded\n");
        return 1;
    }
    double head = 0, tail = 0, total = 0;
    int32_t channels = 0, sample_rate = 0, bits = 0;
    if (!read_wav_file(wav, &head, &tail, &total, &channels, &sample_rate, &bits)) return 1;
    printf("hinarekota engine demo (the windowed program comes later)\n");
    printf("decoded %s: %d Hz, %d bit, %d channel(s), %.3f s\n", ogg, sample_rate, bits, channels, total);
    printf("HEAD %.3f s, TAIL %.3f s (expected about 0.500 and 0.700)\n", head, total - tail);

    std::vector<uint8_t> data;
    if (!read_wav_pcm(wav, nullptr, &data)) return 1;
    const int32_t len = int32_t(data.size());

    double ratio = std::pow(2.0, -2 / 12.0);  // two semitones up
    std::vector<uint8_t> higher(size_t(resample_output_length(len, ratio, 16, 1)));
    int32_t higher_len = resample_pcm(data.data(), len, higher.data(), int32_t(higher.size()), ratio, 16, 1);
    printf("pitch +2 semitones: %.3f s\n", higher_len / (2.0 * rate));

    double speed = std::pow(2.0, -3 / 12.0);  // three steps faster
    std::vector<uint8_t> faster(size_t(len * speed) & ~size_t(1), 0);
    time_scale_pcm(data.data(), len, faster.data(), int32_t(faster.size()), speed, 16, 1, rate);
    printf("speed +3 steps: %.3f s, same pitch\n", faster.size() / (2.0 * rate));
    delete_file(ogg);
    delete_file(wav);
    return 0;
}
