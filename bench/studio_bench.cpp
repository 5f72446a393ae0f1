// Speed of the studio: a take encoded as 採用 writes it, and a whole voice imported from WAV files
// set beside libvorbisenc alone encoding the same audio in memory (scripts/bench.sh prints the
// ratio). Every benchmark reports the minimum over its repetitions, wall-clock time.
//   encode_take_5s     a 5 s take at 44.1 kHz, mono: trimmed and encoded (target: 50 ms)
//   bare_encode_voice  libvorbisenc alone on 202 takes of 4 s, in memory
//   import_voice       the studio's import of 202 WAV files of 4 s into a new voice (target: at
//                      most 1.5 times bare_encode_voice)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/ogg_encoder.h"
#include "audio/take.h"
#include "audio/wav_file.h"
#include "voices/studio.h"
#include "voices/voice_import.h"
#include "bare_encode.h"
#include "base/app_paths.h"
#include "platform/files.h"

namespace {

const int RATE = 44100;

// Something like a spoken line: a voiced tone with a drifting pitch and its harmonics, in
// syllables four times a second, between short silences.
std::vector<int16_t> voiced(double seconds, unsigned seed)
{
    const size_t frames = size_t(RATE * seconds);
    std::vector<int16_t> s(frames, 0);
    double phase = 0;
    const double base = 150.0 + (seed % 7) * 10.0;
    for (size_t i = size_t(RATE * 0.4); i + size_t(RATE * 0.6) < frames; ++i) {
        const double t = double(i) / RATE;
        phase += 2 * M_PI * (base + 30.0 * std::sin(2 * M_PI * 0.7 * t)) / RATE;
        const double envelope = 0.5 - 0.5 * std::cos(2 * M_PI * 4.0 * t);
        const double v = envelope * (0.5 * std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase));
        s[i] = int16_t(std::lround(v * 14000));
    }
    return s;
}

void encode_take_5s(benchmark::State& state)
{
    const std::vector<int16_t> take = voiced(5.0, 1);
    PcmFormat format;
    format.sample_rate = RATE;
    std::string bytes;
    for (auto _ : state) {
        TakeSpan span;
        trim_take(format, take.data(), take.size(), 0.01, &span);
        encode_ogg(format, take.data() + span.first, span.end - span.first, STUDIO_OGG_QUALITY, &bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}

const std::vector<std::vector<int16_t>>& voice_takes()
{
    static std::vector<std::vector<int16_t>> takes;
    if (takes.empty())
        for (unsigned i = 0; i < STUDIO_VERSE_COUNT; ++i) takes.push_back(voiced(4.0, i));
    return takes;
}

void bare_encode_voice(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::vector<int16_t>& take : voice_takes())
            benchmark::DoNotOptimize(bare_encode(take.data(), take.size(), RATE, STUDIO_OGG_QUALITY));
}

// The folder of WAV files and the program's folder, made once under the bench's scratch folder.
std::string import_folder()
{
    static std::string folder;
    if (!folder.empty()) return folder;
    const char* scratch = getenv("HINAREKOTA_BENCH_SCRATCH");
    std::string base = scratch ? scratch : "build/bench-studio";
    make_folder(base.c_str());
    snprintf(g_app_paths.base_dir, sizeof g_app_paths.base_dir, "%s", base.c_str());
    folder = base + "\\wavs";
    make_folder(folder.c_str());
    PcmFormat format;
    format.sample_rate = RATE;
    for (int i = 0; i < STUDIO_VERSE_COUNT; ++i) {
        StudioVerse verse = studio_verse(i);
        char name[64];
        snprintf(name, sizeof name, "\\reader_%03d_%d.wav", int(verse.card), verse.half);
        FILE* f = open_file((folder + name).c_str(), "wb");
        WavSizeFields fields;
        write_wav_header(f, format, &fields);
        const std::vector<int16_t>& take = voice_takes()[size_t(i)];
        fwrite(take.data(), 2, take.size(), f);
        finish_wav_file(f, fields);
    }
    return folder;
}

void import_voice(benchmark::State& state)
{
    const std::string folder = import_folder();
    int run = 0;
    for (auto _ : state) {
        const std::string name = "bench" + std::to_string(run++);
        state.PauseTiming();
        make_workshop(name);
        StudioVoice voice{name, name, true};
        ImportPlan plan;
        plan_import(folder, voice, &plan);
        state.ResumeTiming();
        std::atomic<bool> cancel(false);
        ImportOutcome outcome = run_import(plan, voice, PcmFormat(), false, 0.01, cancel, [](size_t, size_t) {});
        if (outcome.written != size_t(STUDIO_VERSE_COUNT)) state.SkipWithError("the import left files out");
    }
}

}  // namespace

BENCHMARK(encode_take_5s)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly()->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
BENCHMARK(bare_encode_voice)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
BENCHMARK(import_voice)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly()
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
BENCHMARK_MAIN();
