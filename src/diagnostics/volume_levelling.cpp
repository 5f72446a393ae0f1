#include "diagnostics/volume_levelling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/app_paths.h"
#include "base/current_voice.h"
#include "diagnostics/report_text.h"
#include "platform/files.h"

LevellingRun plan_levelling(int32_t yomite_index, const Voice& voice)
{
    LevellingRun run;
    run.yomite = yomite_index;
    run.clips.reserve(LEVELLING_CLIPS);
    for (int32_t card = 0; card <= 100; card++) {
        for (int kaminoku = card == 0 ? 0 : 1; kaminoku >= 0; kaminoku--) {
            LevellingClip clip;
            clip.card = card;
            clip.kaminoku = kaminoku;
            char path[PATH_SIZE];
            if (voice_clip_path(voice, card, kaminoku, path)) {
                clip.name = path;
                // The prelude's lower verse plays after its upper verse, under the same value.
                char prelude[PATH_SIZE];
                if (card == 0 && voice_clip_path(voice, 0, 1, prelude) && path_exists(prelude))
                    clip.paths.push_back(prelude);
                clip.paths.push_back(path);
            } else {
                clip.name = voice_clip_path_text(voice, card, kaminoku);
            }
            run.clips.push_back(clip);
        }
    }
    return run;
}

// Clips measured at once, at most: the recordings come from one folder, and a few cores already
// keep the run short.
enum { MEASURING_THREADS_MAX = 4 };

bool measure_levelling(LevellingRun* run, const std::atomic<bool>& cancel,
                       const std::function<void(int measured)>& progress)
{
    // The clips are independent: each thread takes the next clip not yet taken. The meter's
    // filter costs about half as much again as decoding, so one thread alone would take half as
    // long again as the decoding; spread over the cores, the run takes no longer than decoding.
    std::atomic<size_t> next{0};
    std::atomic<bool> out_of_memory{false};
    std::mutex progress_lock;
    int measured = 0;
    auto work = [&] {
        try {
            for (;;) {
                if (cancel || out_of_memory) return;
                size_t index = next++;
                if (index >= run->clips.size()) return;
                LevellingClip& clip = run->clips[index];
                clip.loudness = measure_loudness(clip.paths);
                std::lock_guard<std::mutex> lock(progress_lock);
                progress(++measured);
            }
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
        }
    };
    unsigned cores = std::thread::hardware_concurrency();
    unsigned helpers = std::min<unsigned>(cores > 1 ? cores : 1, MEASURING_THREADS_MAX) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; i++) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads: the run only takes longer
        }
    }
    work();
    for (std::thread& thread : threads) thread.join();
    if (out_of_memory) throw std::bad_alloc();
    return !cancel && size_t(measured) == run->clips.size();
}

double levelled_value(double target, double lufs)
{
    double value = std::round((target - lufs) * 10.0) / 10.0;
    return std::min<double>(LEVELLING_LIMIT, std::max<double>(-LEVELLING_LIMIT, value));
}

// The value a clip has in a table.
static double& value_of(AdjustmentTable& table, const LevellingClip& clip)
{
    return table[size_t(clip.card)][clip.kaminoku ? 0 : 1];
}

// The file of a clip that failed: for the prelude, the upper verse may be the one.
static const std::string& failed_name(const LevellingClip& clip)
{
    return clip.loudness.failed < clip.paths.size() ? clip.paths[clip.loudness.failed] : clip.name;
}

// The difference between the loudest and the quietest clip as played with the table's values.
static double spread(const LevellingRun& run, AdjustmentTable& table)
{
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const LevellingClip& clip : run.clips) {
        if (clip.loudness.status != LOUDNESS_MEASURED) continue;
        double played = clip.loudness.lufs + value_of(table, clip);
        low = std::min(low, played);
        high = std::max(high, played);
    }
    return high - low;
}

LevellingResult level_volumes(const LevellingRun& run, const AdjustmentTable& volumes)
{
    LevellingResult outcome;
    outcome.table = volumes;
    outcome.table.resize(ADJUSTMENT_ROWS, {0.0, 0.0});
    outcome.info = "-- 音量測定 --\r\n";
    outcome.result = "-- 結果 --\r\n";

    std::vector<double> levels;
    const LevellingClip* loudest = nullptr;
    const LevellingClip* quietest = nullptr;
    for (const LevellingClip& clip : run.clips) {
        switch (clip.loudness.status) {
        case LOUDNESS_MISSING:
            outcome.result += "エラー!! [ " + failed_name(clip) + " ] が見つかりません\r\n";
            break;
        case LOUDNESS_UNDECODABLE:
            outcome.result += "エラー!! [ " + failed_name(clip) + " ] は不正な音声ファイルです。\r\n";
            break;
        case LOUDNESS_TOO_QUIET:
            outcome.result += "[ " + clip.name + " ] は音が小さすぎて測定できません。値はそのままです。\r\n";
            break;
        case LOUDNESS_MEASURED:
            levels.push_back(clip.loudness.lufs);
            if (!loudest || clip.loudness.lufs > loudest->loudness.lufs) loudest = &clip;
            if (!quietest || clip.loudness.lufs < quietest->loudness.lufs) quietest = &clip;
            break;
        }
    }
    outcome.measured = int(levels.size());
    if (levels.empty()) {
        outcome.result += "測定できる音声ファイルがありませんでした。音量調整の値は変更していません。\r\n";
        return outcome;
    }

    // The median: the middle level, or the mean of the two middle ones.
    std::sort(levels.begin(), levels.end());
    size_t middle = levels.size() / 2;
    outcome.target = levels.size() % 2 ? levels[middle] : (levels[middle - 1] + levels[middle]) / 2;

    AdjustmentTable before = outcome.table;
    for (const LevellingClip& clip : run.clips) {
        if (clip.loudness.status != LOUDNESS_MEASURED) continue;
        double& value = value_of(outcome.table, clip);
        double old_value = value;
        value = levelled_value(outcome.target, clip.loudness.lufs);
        outcome.info += "[ " + clip.name + " ] \r\n  ";
        append_number(outcome.info, "%.1f LUFS, ", clip.loudness.lufs);
        append_number(outcome.info, "音量 %+.1f dB ", old_value);
        append_number(outcome.info, "-> %+.1f dB\r\n", value);
    }

    append_number(outcome.result, "目標の音量(中央値): %.1f LUFS\r\n", outcome.target);
    outcome.result += "最も大きい: [ " + loudest->name + " ] ";
    append_number(outcome.result, "%.1f LUFS\r\n", loudest->loudness.lufs);
    outcome.result += "最も小さい: [ " + quietest->name + " ] ";
    append_number(outcome.result, "%.1f LUFS\r\n", quietest->loudness.lufs);
    append_number(outcome.result, "ばらつき(最大-最小): 変更前 %.1f LU", spread(run, before));
    append_number(outcome.result, ", 変更後 %.1f LU\r\n", spread(run, outcome.table));
    outcome.result += "完了しました。\r\n";
    append_number(outcome.result, "%d 個の音声ファイルの音量調整の値を変更しました。\r\n", outcome.measured);
    return outcome;
}
