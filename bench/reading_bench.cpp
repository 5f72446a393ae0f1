// Speed of the reading path and of the WAV export, for scripts/bench.sh.
//
// The setup makes a voice of 201 clips once (reused when present) in HINAREKOTA_BENCH_DATA/reading
// (default build/bench-data/reading): 44.1 kHz mono OGG recordings of 4 s each, a synthesised voice-like
// signal (0.3 s of silence, 3.3 s of a harmonic tone whose pitch glides and wavers under a
// syllable-like envelope, 0.4 s of silence), in eight variants of pitch copied to the 201 names.
//
//   prepare_pair/miss            both clips of a step decoded and prepared (no adjustments)
//   prepare_pair/miss_adjusted   the same with pitch +1 and speed -1 on both clips
//   prepare_pair/hit             both clips found in the caches
//   export_readings/100_cards    one game of all 100 cards into 99 WAV files
//   vorbisfile_bare/201_clips    the decoder library alone, each of the voice's 201 recordings
//                                into a block sized from the stream's length: the floor under
//                                the export's decoding
//   measure_levelling/201_clips  音量をそろえる's measurement: each of the 201 recordings decoded
//                                and its loudness measured, set beside vorbisfile_bare/201_clips
//   vorbisfile_bare/201_clips_growing   the same into a growing block, whose cost depends on how
//                                the C library's heap happens to serve the growth (a fresh
//                                process pays page faults for every step), for scale only
//
// Every figure is the minimum over repetitions, wall-clock time. Run with
// --benchmark_enable_random_interleaving=true (as scripts/bench.sh does), so that the export and
// the bare decoding it is compared with meet the same moments of a noisy machine.
//
// With --export-peak-memory the program runs no benchmark: it exports one game of the existing
// voice (made by a run without it) and prints the peak resident memory of this process, in KiB,
// before and after the export. scripts/bench.sh also reports its page faults: the C library
// hands blocks of a clip's size back to the system when they are freed or not, depending on what
// the process did before, and on this virtual machine each fresh page costs microseconds.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>


#include "audio/clip_preparation.h"
#include "voices/voices.h"
#include "bare_decode.h"
#include "base/app_paths.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "diagnostics/volume_levelling.h"
#include "ogg_writer.h"
#include "platform/files.h"
#include "reading/export.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "settings/adjustments.h"

namespace {

const int RATE = 44100;
const int VARIANTS = 8;
std::string g_base;  // the program's folder for the benchmark: the voice and the export go here

// One clip of 4 s: a voice-like tone around f0 Hz.
std::vector<int16_t> synthesised_clip(double f0)
{
    const int frames = 4 * RATE, lead = int(0.3 * RATE), voiced = int(3.3 * RATE), ramp = int(0.03 * RATE);
    std::vector<int16_t> samples(size_t(frames), 0);
    double phase = 0;
    uint32_t seed = uint32_t(f0);
    for (int i = 0; i < voiced; ++i) {
        double t = double(i) / RATE;
        // Intonation glide, and a 5.5 Hz vibrato of 2 %.
        double f = f0 * (1 + 0.15 * std::sin(2 * M_PI * 0.7 * t)) * (1 + 0.02 * std::sin(2 * M_PI * 5.5 * t));
        phase += 2 * M_PI * f / RATE;
        double v = 0;
        for (int k = 1; k <= 12; ++k) v += std::sin(k * phase) / k;
        // Syllables about 4.5 a second, never quite silent within the phrase.
        double syllable = std::sin(M_PI * 4.5 * t);
        double envelope = 0.3 + 0.7 * syllable * syllable;
        if (i < ramp) envelope *= double(i) / ramp;
        if (voiced - i < ramp) envelope *= double(voiced - i) / ramp;
        seed = seed * 1664525u + 1013904223u;
        double noise = (double(seed >> 8) / 16777216.0 - 0.5) * 0.01;
        samples[size_t(lead + i)] = int16_t(std::lround((v * envelope * 0.25 + noise) * 32767));
    }
    return samples;
}

bool copy_file(const std::string& from, const std::string& to)
{
    FILE* in = open_file(from.c_str(), "rb");
    if (!in) return false;
    std::vector<char> bytes;
    char chunk[1 << 16];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(in);
    FILE* out = open_file(to.c_str(), "wb");
    if (!out) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return fclose(out) == 0 && ok;
}

// The clip file of a card and half, as clip_path names it.
std::string clip_file(int card, int half)
{
    char path[PATH_SIZE];
    clip_path(card, half == 1, path);
    return path;
}

// Points the program at the benchmark's folder and the voice "@bench" in it.
bool use_bench_folder(const std::string& data_dir)
{
    g_base = data_dir + "/reading";
    if (!make_folder(data_dir.c_str()) || !make_folder(g_base.c_str())) return false;
    if (!build_app_paths((g_base + "\\hinarekota.exe").c_str())) return false;
    g_yomite_names = {"bench"};
    g_current_yomite = 0;
    g_clip_prefix = "bn";
    return make_folder((g_base + "\\@bench").c_str());
}

// Writes the 201 clips of the voice, the last one last: its presence marks a whole voice.
bool make_voice()
{
    for (int variant = 0; variant < VARIANTS; ++variant) {
        std::string path = g_base + "\\variant_" + std::to_string(variant) + ".ogg";
        if (!write_ogg_file(path.c_str(), synthesised_clip(110 + 20 * variant), 1, RATE)) return false;
    }
    for (int card = 0; card <= CARD_COUNT; ++card)
        for (int half = card == 0 ? 2 : 1; half <= 2; ++half) {
            std::string variant = g_base + "\\variant_" + std::to_string((2 * card + half) % VARIANTS) + ".ogg";
            if (!copy_file(variant, clip_file(card, half))) return false;
        }
    return true;
}

// All 100 cards in the active set, read in the order 1, 2, ..., 100.
void use_all_cards_in_order()
{
    for (int card = 1; card <= CARD_COUNT; ++card) g_in_set_flags[card] = 1;
    g_in_set_count = CARD_COUNT;
    g_reading_order.clear();
    for (int card = 1; card <= CARD_COUNT; ++card) g_reading_order.push_back(card);
    for (AdjustmentTable& table : g_working_tables) table.assign(ADJUSTMENT_ROWS, {0.0, 0.0});
}

// Pitch and speed adjustments on both halves of cards 1 and 2 (adjusted) or none.
void adjust_first_cards(bool adjusted)
{
    for (int card = 1; card <= 2; ++card) {
        g_working_tables[Pitch][size_t(card)] = {adjusted ? 1.0 : 0.0, adjusted ? 1.0 : 0.0};
        g_working_tables[Speed][size_t(card)] = {adjusted ? -1.0 : 0.0, adjusted ? -1.0 : 0.0};
    }
}

bool pair_prepared() { return g_live_pair.kaminoku.data && g_live_pair.simonoku.data; }

// ---- Clip preparation ---------------------------------------------------------------------

// The step from card 1 to card 2, prepared from the recordings every time: with the buffers
// freed the caches cannot hit.
void bm_prepare_pair_miss(benchmark::State& state, bool adjusted)
{
    use_all_cards_in_order();
    adjust_first_cards(adjusted);
    for (auto _ : state) {
        free_clip_buffers(g_live_pair);
        prepare_pair(1, 2);
    }
    if (!pair_prepared()) state.SkipWithError("the pair could not be prepared");
    adjust_first_cards(false);
    free_clip_buffers(g_live_pair);
}

void bm_prepare_pair_hit(benchmark::State& state)
{
    use_all_cards_in_order();
    free_clip_buffers(g_live_pair);
    prepare_pair(1, 2);
    if (!pair_prepared()) return state.SkipWithError("the pair could not be prepared");
    for (auto _ : state) {
        prepare_pair(1, 2);
        benchmark::DoNotOptimize(g_live_pair.kaminoku.data);
    }
    free_clip_buffers(g_live_pair);
}

// ---- The export ---------------------------------------------------------------------------

// Sets up one game of all 100 cards into g_base\out\BENCH_000.
void set_up_export()
{
    use_all_cards_in_order();
    g_export_settings = ExportSettings();
    snprintf(g_export_settings.output_folder, sizeof g_export_settings.output_folder, "%s\\out", g_base.c_str());
    snprintf(g_export_settings.subfolder, sizeof g_export_settings.subfolder, "BENCH");
    make_folder(g_export_settings.output_folder);
}

void bm_export_readings(benchmark::State& state)
{
    set_up_export();
    // Each repetition writes files of its own: the last repetition's are removed before the clock
    // starts. Written over at once, they made the export wait for the system to finish writing
    // them to the disk (a file is truncated only once its pages being written are written, and a
    // file truncated and written anew is written out as it is closed, which the fsync of
    // yominum.txt at the end then waits for): 0.2 to 0.6 s beside an export of 0.6 s of work on
    // this machine, none of it the export's own.
    std::filesystem::remove_all(g_base + "/out/BENCH_000");
    for (auto _ : state)
        if (export_readings() != 1) return state.SkipWithError("export_readings failed");
}

// Each recording of the voice decoded once by the library alone, into memory; reserve: a block
// sized from the stream's length first, sparing the growth's copies.
void bm_vorbisfile_bare(benchmark::State& state, bool reserve)
{
    std::vector<std::string> paths;
    for (int card = 0; card <= CARD_COUNT; ++card)
        for (int half = card == 0 ? 2 : 1; half <= 2; ++half) paths.push_back(clip_file(card, half));
    for (auto _ : state) {
        for (const std::string& path : paths) {
            FILE* f = open_file(path.c_str(), "rb");
            std::vector<char> pcm;
            if (!f || !bare_decode(f, reserve, &pcm)) return state.SkipWithError("cannot open a recording");
            benchmark::DoNotOptimize(pcm.data());
        }
    }
}

// 音量をそろえる's work: each of the voice's 201 recordings decoded and measured for loudness.
void bm_measure_levelling(benchmark::State& state)
{
    std::atomic<bool> cancel{false};
    for (auto _ : state) {
        LevellingRun run = plan_levelling(g_current_yomite, current_voice());
        if (!measure_levelling(&run, cancel, [](int) {})) return state.SkipWithError("the run stopped");
        for (const LevellingClip& clip : run.clips)
            if (clip.loudness.status != LOUDNESS_MEASURED) return state.SkipWithError("a recording was not measured");
    }
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void best_of(benchmark::internal::Benchmark* b, int repetitions)
{
    b->UseRealTime()->Repetitions(repetitions)->ComputeStatistics("min", minimum)->ReportAggregatesOnly(true);
}

// Peak resident memory of this process so far, in KiB.
long peak_kib()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    const char* dir = std::getenv("HINAREKOTA_BENCH_DATA");
    std::string data_dir = dir && *dir ? dir : "build/bench-data";
    seed_random(1);
    if (!use_bench_folder(data_dir)) {
        std::fprintf(stderr, "%s/reading: cannot make the folder\n", data_dir.c_str());
        return 1;
    }

    if (argc > 1 && std::strcmp(argv[1], "--export-peak-memory") == 0) {
        if (!path_exists(clip_file(100, 2).c_str())) {
            std::fprintf(stderr, "no voice in %s: run the benchmarks first\n", g_base.c_str());
            return 1;
        }
        long before = peak_kib();
        set_up_export();
        int result = export_readings();
        std::printf("peak_kib_before %ld\npeak_kib_after %ld\nresult %d\n", before, peak_kib(), result);
        return result == 1 ? 0 : 1;
    }

    bool voice_present = path_exists(clip_file(100, 2).c_str());
    if (!voice_present) std::fprintf(stderr, "making the voice in %s\n", g_base.c_str());
    if (!voice_present && !make_voice()) {
        std::fprintf(stderr, "cannot make the voice\n");
        return 1;
    }

    best_of(benchmark::RegisterBenchmark("prepare_pair/miss", bm_prepare_pair_miss, false)->Unit(benchmark::kMillisecond), 5);
    best_of(benchmark::RegisterBenchmark("prepare_pair/miss_adjusted", bm_prepare_pair_miss, true)
                ->Unit(benchmark::kMillisecond), 5);
    best_of(benchmark::RegisterBenchmark("prepare_pair/hit", bm_prepare_pair_hit)->Unit(benchmark::kMicrosecond), 5);
    best_of(benchmark::RegisterBenchmark("export_readings/100_cards", bm_export_readings)
                ->Unit(benchmark::kMillisecond)->Iterations(1), 5);
    best_of(benchmark::RegisterBenchmark("vorbisfile_bare/201_clips", bm_vorbisfile_bare, true)
                ->Unit(benchmark::kMillisecond)->Iterations(1), 5);
    best_of(benchmark::RegisterBenchmark("measure_levelling/201_clips", bm_measure_levelling)
                ->Unit(benchmark::kMillisecond)->Iterations(1), 5);
    best_of(benchmark::RegisterBenchmark("vorbisfile_bare/201_clips_growing", bm_vorbisfile_bare, false)
                ->Unit(benchmark::kMillisecond)->Iterations(1), 5);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
