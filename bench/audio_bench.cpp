// Speed of the audio engine on a long recording of speech, for scripts/bench.sh, which sets it
// beside outside tools doing the same work and prints the ratios.
//
// Input: HINAREKOTA_BENCH_DATA (default build/bench-data) holding speech.wav (16-bit mono
// 22050 Hz) and speech.ogg (the same, encoded). Without them the PCM benchmarks run on a
// synthesised voice-like signal of ten minutes and the decoding ones are skipped.
//
// Every benchmark reports the minimum ("_min") over its repetitions, wall-clock time, so that a
// noisy shared machine spoils as few figures as possible.
//   decode_ogg                 the program's OGG-to-WAV decode (file in, WAV file out)
//   vorbisfile_bare            the decoder library alone, into a growing block in memory
//   vorbisfile_bare_reserved   the same into a block sized from the stream's length beforehand
//   time_scale_pcm/...         time-scaling of the PCM in memory (no file access)
//   time_scale_file/...        the same from a WAV file into a WAV file, in fresh blocks (whose
//                              first touch costs page faults, as in any one-off run)
//   resample_pcm/..., resample_file/...   the same for the pitch change
//   pitch_search_{plain,fast,from_last}   the period searches over the windows of a run
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


#include "audio/ogg_decoder.h"
#include "audio/pcm.h"
#include "audio/resample.h"
#include "audio/time_scale.h"
#include "audio/wav_file.h"
#include "bare_decode.h"

namespace {

std::string g_data_dir;
std::string g_wav, g_ogg;
std::vector<uint8_t> g_pcm; // 16-bit mono 22050 Hz
const int RATE = 22050;

bool file_present(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The PCM bytes of a WAV file; empty when it cannot be read.
std::vector<uint8_t> read_pcm(const std::string& path, PcmFormat* format)
{
    std::vector<uint8_t> pcm;
    if (!read_wav_pcm(path.c_str(), format, &pcm)) pcm.clear();
    return pcm;
}

bool write_pcm(const std::string& path, const PcmFormat& format, const uint8_t* pcm, size_t len)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    WavSizeFields fields;
    bool ok = write_wav_header(f, format, &fields) && std::fwrite(pcm, 1, len, f) == len;
    return finish_wav_file(f, fields) && ok;
}

// Ten minutes of a voice-like signal: a pulse train whose pitch glides between 100 and 250 Hz,
// through two resonances, in phrases of about two seconds with short pauses, and a little noise.
std::vector<uint8_t> synthesised_voice()
{
    const int frames = 600 * RATE;
    std::vector<uint8_t> pcm(size_t(frames) * 2);
    double phase = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
    uint32_t seed = 1;
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / RATE;
        double f0 = 175 + 75 * std::sin(t * 1.3) * std::sin(t * 0.21);
        phase += f0 / RATE;
        double pulse = 0;
        if (phase >= 1) {
            phase -= 1;
            pulse = 1;
        }
        seed = seed * 1664525u + 1013904223u;
        double noise = (double(seed >> 8) / 16777216.0 - 0.5) * 0.02;
        // Two-pole resonators near 700 Hz and 1200 Hz.
        double a = pulse + noise;
        double y = a + 1.80 * y1 - 0.90 * y2;
        y2 = y1;
        y1 = y;
        double z = y + 1.50 * z1 - 0.85 * z2;
        z2 = z1;
        z1 = z;
        double gate = std::fmod(t, 2.3) < 1.9 ? 1.0 : 0.0;
        int32_t v = int32_t(std::lround(z * 400 * gate));
        v = std::max(-32768, std::min(32767, v));
        store_sample(&pcm[size_t(i) * 2], 16, v);
    }
    return pcm;
}

// ---- Decoding ----------------------------------------------------------------------------

void bm_decode_ogg(benchmark::State& state)
{
    if (!file_present(g_ogg)) return state.SkipWithError("no speech.ogg");
    std::string out = g_data_dir + "/decoded.wav";
    for (auto _ : state) {
        if (!decode_ogg(g_ogg.c_str(), out.c_str())) return state.SkipWithError("decode_ogg failed");
    }
    std::remove(out.c_str());
}

// reserve: size the block from the stream's length first, sparing the growth's copies.
void bm_vorbisfile_bare(benchmark::State& state, bool reserve)
{
    if (!file_present(g_ogg)) return state.SkipWithError("no speech.ogg");
    for (auto _ : state) {
        FILE* f = std::fopen(g_ogg.c_str(), "rb");
        std::vector<char> pcm;
        if (!f || !bare_decode(f, reserve, &pcm)) return state.SkipWithError("cannot open speech.ogg");
        benchmark::DoNotOptimize(pcm.data());
    }
}

// ---- Time-scaling and resampling -----------------------------------------------------------

void bm_time_scale_pcm(benchmark::State& state, double rate)
{
    int32_t len = int32_t(g_pcm.size());
    std::vector<uint8_t> out(size_t(double(len) * rate) & ~size_t(1), 0);
    for (auto _ : state) {
        time_scale_pcm(g_pcm.data(), len, out.data(), int32_t(out.size()), rate, 16, 1, RATE);
        benchmark::DoNotOptimize(out.data());
    }
}

void bm_time_scale_file(benchmark::State& state, double rate)
{
    if (!file_present(g_wav)) return state.SkipWithError("no speech.wav");
    std::string out_path = g_data_dir + "/scaled.wav";
    for (auto _ : state) {
        PcmFormat format;
        std::vector<uint8_t> in = read_pcm(g_wav, &format);
        std::vector<uint8_t> out(size_t(double(in.size()) * rate) & ~size_t(1));
        fill_silence(out.data(), out.size(), format.bits_per_sample);
        time_scale_pcm(in.data(), int32_t(in.size()), out.data(), int32_t(out.size()), rate, format.bits_per_sample,
                       format.channels, format.sample_rate);
        if (!write_pcm(out_path, format, out.data(), out.size())) return state.SkipWithError("cannot write");
    }
    std::remove(out_path.c_str());
}

void bm_resample_pcm(benchmark::State& state, double ratio)
{
    int32_t len = int32_t(g_pcm.size());
    std::vector<uint8_t> out(size_t(resample_output_length(len, ratio, 16, 1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(resample_pcm(g_pcm.data(), len, out.data(), int32_t(out.size()), ratio, 16, 1));
        benchmark::ClobberMemory();
    }
}

void bm_resample_file(benchmark::State& state, double ratio)
{
    if (!file_present(g_wav)) return state.SkipWithError("no speech.wav");
    std::string out_path = g_data_dir + "/resampled.wav";
    for (auto _ : state) {
        PcmFormat format;
        std::vector<uint8_t> in = read_pcm(g_wav, &format);
        std::vector<uint8_t> out(size_t(resample_output_length(int32_t(in.size()), ratio, format.bits_per_sample,
                                                               format.channels)));
        resample_pcm(in.data(), int32_t(in.size()), out.data(), int32_t(out.size()), ratio, format.bits_per_sample,
                     format.channels);
        if (!write_pcm(out_path, format, out.data(), out.size())) return state.SkipWithError("cannot write");
    }
    std::remove(out_path.c_str());
}

// ---- Pitch search ------------------------------------------------------------------------

// The work-buffer windows of the recording, one every 1000 samples, as the search sees them.
std::vector<std::vector<int32_t>> search_windows()
{
    const int n = 2 * (RATE / 60);
    std::vector<std::vector<int32_t>> w;
    for (size_t s = 0; (s + size_t(n)) * 2 <= g_pcm.size() && w.size() < 4000; s += 1000) {
        std::vector<int32_t> x(size_t(n), 0);
        for (int i = 0; i < n; ++i) x[size_t(i)] = sample_value(&g_pcm[(s + size_t(i)) * 2], 16);
        w.push_back(x);
    }
    return w;
}

void bm_pitch_search(benchmark::State& state, int kind)
{
    static const std::vector<std::vector<int32_t>> windows = search_windows();
    const int32_t lo = RATE / 250, hi = RATE / 60;
    for (auto _ : state) {
        int32_t last = lo;
        for (const auto& x : windows) {
            if (kind == 0) last = find_pitch_period_plain(lo, hi, hi, x.data());
            else if (kind == 1) last = find_pitch_period(lo, hi, hi, x.data());
            else last = find_pitch_period_from(lo, hi, hi, x.data(), last);
            benchmark::DoNotOptimize(last);
        }
    }
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// One whole pass per repetition: the long runs need no more to be measured well.
void long_run(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ComputeStatistics("min", minimum)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    const char* dir = std::getenv("HINAREKOTA_BENCH_DATA");
    g_data_dir = dir && *dir ? dir : "build/bench-data";
    g_wav = g_data_dir + "/speech.wav";
    g_ogg = g_data_dir + "/speech.ogg";
    PcmFormat format;
    g_pcm = read_pcm(g_wav, &format);
    if (g_pcm.empty() || format.bits_per_sample != 16 || format.channels != 1 || format.sample_rate != RATE) {
        std::fprintf(stderr, "%s: no 16-bit mono 22050 Hz recording, using a synthesised voice\n", g_wav.c_str());
        g_pcm = synthesised_voice();
    }
    std::fprintf(stderr, "input: %.1f s of audio\n", double(g_pcm.size()) / 2 / RATE);

    long_run(benchmark::RegisterBenchmark("decode_ogg", bm_decode_ogg));
    long_run(benchmark::RegisterBenchmark("vorbisfile_bare", bm_vorbisfile_bare, false));
    long_run(benchmark::RegisterBenchmark("vorbisfile_bare_reserved", bm_vorbisfile_bare, true));
    const double faster = 1 / 1.1, slower = 1 / 0.9;
    long_run(benchmark::RegisterBenchmark("time_scale_pcm/speed1.1", bm_time_scale_pcm, faster));
    long_run(benchmark::RegisterBenchmark("time_scale_pcm/speed0.9", bm_time_scale_pcm, slower));
    long_run(benchmark::RegisterBenchmark("time_scale_file/speed1.1", bm_time_scale_file, faster));
    long_run(benchmark::RegisterBenchmark("time_scale_file/speed0.9", bm_time_scale_file, slower));
    const double up = std::pow(2.0, -1.0 / 12), down = std::pow(2.0, 1.0 / 12);
    long_run(benchmark::RegisterBenchmark("resample_pcm/semitone_up", bm_resample_pcm, up));
    long_run(benchmark::RegisterBenchmark("resample_pcm/semitone_down", bm_resample_pcm, down));
    long_run(benchmark::RegisterBenchmark("resample_file/semitone_up", bm_resample_file, up));
    long_run(benchmark::RegisterBenchmark("resample_file/semitone_down", bm_resample_file, down));
    long_run(benchmark::RegisterBenchmark("pitch_search_plain", bm_pitch_search, 0));
    long_run(benchmark::RegisterBenchmark("pitch_search_fast", bm_pitch_search, 1));
    long_run(benchmark::RegisterBenchmark("pitch_search_from_last", bm_pitch_search, 2));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
