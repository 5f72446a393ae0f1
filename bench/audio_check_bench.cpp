// hinarekota_audio_check_bench: the audio check of a whole voice (run_audio_check, as the check
// window runs it, without the window), for scripts/bench-audio-check.sh, which sets it beside the
// same check in the real window under Wine.
//
//   hinarekota_audio_check_bench [Google Benchmark flags] NAME=FOLDER...
//
// FOLDER stands for the program's folder: it holds the voice folder @test, and the check's
// temporary WAV file is made and deleted beside it, as beside the program. One benchmark
// audio_check/NAME per voice; the voice must be complete (the check is run once first and must
// find no error), so that every figure is a run through all 201 files. Each figure is the best of
// 5 runs, wall-clock time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/current_voice.h"
#include "diagnostics/audio_check.h"

namespace {

// The program's paths and voice for a folder holding @test; false when a path does not fit.
bool use_folder(const std::string& folder)
{
    if (!build_app_paths((folder + "\\hinarekota.exe").c_str())) return false;
    g_yomite_names = {"test"};
    g_current_yomite = 0;
    return find_clip_prefix("test", &g_clip_prefix) == PRELUDE_FOUND;
}

// The window shows every text as it changes; here the text is only looked at.
AudioCheckReport check_voice()
{
    return run_audio_check(0, [](AudioCheckText, const std::string& text) { benchmark::DoNotOptimize(text.data()); });
}

void bm_audio_check(benchmark::State& state, std::string folder)
{
    if (!use_folder(folder)) return state.SkipWithError("the folder's paths do not fit");
    for (auto _ : state) {
        AudioCheckReport report = check_voice();
        if (report.errors != 0) return state.SkipWithError("the voice has errors");
    }
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [benchmark flags] NAME=FOLDER...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; i++) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals) {
            std::fprintf(stderr, "not NAME=FOLDER: %s\n", argv[i]);
            return 2;
        }
        std::string name(argv[i], (size_t)(equals - argv[i])), folder(equals + 1);
        // A voice with errors would be timed on a shorter run: refused before anything is timed.
        if (!use_folder(folder)) {
            std::fprintf(stderr, "%s: no voice @test with a prelude file\n", folder.c_str());
            return 1;
        }
        AudioCheckReport first = check_voice();
        if (first.errors != 0) {
            std::fprintf(stderr, "%s: the check finds %d errors\n", folder.c_str(), first.errors);
            return 1;
        }
        benchmark::RegisterBenchmark(("audio_check/" + name).c_str(), bm_audio_check, folder)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime()
            ->Repetitions(5)
            ->ComputeStatistics("min", minimum)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
