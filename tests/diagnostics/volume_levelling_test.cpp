// 音量をそろえる as the player uses it: the voice measured on the worker, the working volume table
// set so that every measured recording plays at the voice's median loudness, the report, the save
// question, and the runs that must change nothing (stopped, nothing measurable, during an export).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/commands.h"
#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/main_window.h"
#include "diagnostics/volume_levelling.h"
#include "dialogs/adjustment_dialog.h"
#include "dialogs/volume_levelling_dialog.h"
#include "platform/files.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/reset.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "reading/export.h"
#include "reading/reading_activity.h"
#include "settings/adjustments.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle DIALOG = (WindowHandle)0x113;
const WindowHandle VOLUME_WINDOW = (WindowHandle)0x108;

size_t count_refreshes(WindowHandle window)
{
    size_t n = 0;
    for (WindowHandle refreshed : headless_refreshes()) n += refreshed == window;
    return n;
}

size_t count(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) n++;
    return n;
}

std::string path_of(int card, int kaminoku)
{
    char path[PATH_SIZE];
    EXPECT_TRUE(clip_path(card, kaminoku, path));
    return path;
}

// A clip of the test voice made again as a 997 Hz tone at `dbfs` (peak), or silence.
void remake_clip(int card, int kaminoku, double dbfs, bool silent = false)
{
    double amplitude = silent ? 0.0 : 32767.0 * std::pow(10.0, dbfs / 20.0);
    PcmFormat format;
    ASSERT_TRUE(encode_ogg(path_of(card, kaminoku), format, pcm16(sine(997, amplitude, 22050, 22050))));
}

// Hands the worker's notices to the window, as its message loop would, until the worker is gone.
void run_to_end()
{
    for (int i = 0; i < 3000 && levelling_worker_present(); i++) {
        std::vector<WindowHandle> posted = headless_take_posted_refreshes();
        for (WindowHandle window : posted) {
            EXPECT_EQ(window, DIALOG);
            volume_levelling_dialog_refresh(DIALOG);
        }
        if (posted.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(levelling_worker_present()) << "the worker never ended";
    headless_take_posted_refreshes();
}

double value(int card, int kaminoku) { return g_working_tables[Volume][size_t(card)][kaminoku ? 0 : 1]; }

class VolumeLevelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state("volume_levelling");
        reset_program_harness();
        use_test_voice();
        levelling_worker().hold_after = INT64_MAX;
    }
    void TearDown() override { levelling_worker().hold_after = INT64_MAX; }

    static std::string volume_file() { return std::string(g_app_paths.base_dir) + "\\@test\\replaygain.txt"; }
    static std::string text(int item) { return headless_item_text(DIALOG, item); }
};

TEST_F(VolumeLevelling, EveryMeasuredRecordingPlaysAtTheMedianAndTheAnswerSavesTheTable)
{
    remake_clip(10, 1, -20);              // far quieter than the voice's -6 dBFS tones
    remake_clip(11, 1, -40);              // so quiet that its value reaches the window's limit
    remake_clip(20, 0, 0, true);          // silent: nothing to measure
    delete_file(path_of(30, 0).c_str());  // missing
    write_text(path_of(40, 1), "OggS\x01 not a recording");
    g_working_tables[Volume][20][1] = 3.5;  // kept by the silent clip
    g_working_tables[Volume][30][1] = -2.0;
    g_working_tables[Volume][40][0] = 1.5;
    g_working_tables[Volume][50][0] = 7.0;  // replaced: the clip is measured
    AdjustmentTable saved = g_working_tables[Volume];
    g_saved_copies[Volume] = saved;
    g_adjustment_windows[Volume] = VOLUME_WINDOW;  // the volume window is open

    headless_queue_answer(ANSWER_YES);
    volume_levelling_dialog_init(DIALOG);
    EXPECT_EQ(text(LEVELLING_CLOSE), "中止");
    run_to_end();

    // Each measured recording, played with its new value, sits at the target: every value is
    // a whole tenth of a dB, the quietest is held at +24.
    LevellingRun run = plan_levelling(g_current_yomite, current_voice());
    ASSERT_TRUE(measure_levelling(&run, std::atomic<bool>(false), [](int) {}));
    const std::string target_line = "目標の音量(中央値): ";
    std::string result = text(LEVELLING_RESULT);
    size_t at = result.find(target_line);
    ASSERT_NE(at, std::string::npos) << shown(result);
    double target = std::atof(result.c_str() + at + target_line.size());
    EXPECT_GT(target, -10.0);
    EXPECT_LT(target, -5.0);
    int measured = 0;
    for (const LevellingClip& clip : run.clips) {
        double v = value(clip.card, clip.kaminoku);
        SCOPED_TRACE(clip.name);
        EXPECT_NEAR(v * 10, std::round(v * 10), 1e-9);
        if (clip.loudness.status != LOUDNESS_MEASURED) continue;
        measured++;
        if (clip.card == 11 && clip.kaminoku) {
            EXPECT_EQ(v, 24.0);
            EXPECT_GT(target - clip.loudness.lufs, 24.0);
        } else {
            // Within the rounding of the value and of the target as the report shows it.
            EXPECT_NEAR(clip.loudness.lufs + v, target, 0.101);
        }
    }
    EXPECT_EQ(measured, 198);
    // A 997 Hz tone at -20 dBFS lies at -23 LUFS.
    EXPECT_NEAR(value(10, 1), target - (-23.01), 0.2);
    EXPECT_EQ(value(20, 0), 3.5);
    EXPECT_EQ(value(30, 0), -2.0);
    EXPECT_EQ(value(40, 1), 1.5);
    EXPECT_NE(value(50, 1), 7.0);

    // The report, in the audio check's form.
    EXPECT_EQ(result.find("-- 結果 --\r\n"), 0u);
    EXPECT_NE(result.find("エラー!! [ " + path_of(30, 0) + " ] が見つかりません\r\n"), std::string::npos) << result;
    EXPECT_NE(result.find("エラー!! [ " + path_of(40, 1) + " ] は不正な音声ファイルです。\r\n"), std::string::npos);
    EXPECT_NE(result.find("[ " + path_of(20, 0) + " ] は音が小さすぎて測定できません。値はそのままです。\r\n"),
              std::string::npos);
    EXPECT_NE(result.find("最も小さい: [ " + path_of(11, 1) + " ] "), std::string::npos);
    EXPECT_NE(result.find("ばらつき(最大-最小): 変更前 "), std::string::npos);
    EXPECT_NE(result.find("完了しました。\r\n198 個の音声ファイルの音量調整の値を変更しました。\r\n"), std::string::npos);
    std::string info = text(LEVELLING_INFO);
    EXPECT_EQ(info.find("-- 音量測定 --\r\n[ " + path_of(0, 0) + " ] \r\n  "), 0u) << info.substr(0, 200);
    EXPECT_EQ(count(info, " LUFS, 音量 "), 198u);
    EXPECT_NE(info.find("[ " + path_of(50, 1) + " ] \r\n  "), std::string::npos);
    EXPECT_NE(info.find("音量 +7.0 dB -> "), std::string::npos);
    EXPECT_EQ(text(LEVELLING_PROGRESS), "完了: 201 / 201");
    EXPECT_EQ(text(LEVELLING_CLOSE), "閉じる");

    // The open volume window shows the values; Yes saved them, and the window no longer counts
    // them as unsaved.
    EXPECT_EQ(count_refreshes(VOLUME_WINDOW), 1u);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(headless_shown_boxes()[0].text, "音量調整の値をそろえました。\r\n音量調整ファイルに保存しますか？");
    EXPECT_EQ(headless_shown_boxes()[0].caption, "確認");
    EXPECT_EQ(headless_shown_boxes()[0].style, unsigned(BOX_YESNO));
    AdjustmentTable from_file;
    load_adjustments(ADJUSTMENT_FILE_NAMES[Volume], from_file, 0.0);
    EXPECT_EQ(from_file, g_working_tables[Volume]);
    EXPECT_EQ(g_saved_copies[Volume], g_working_tables[Volume]);

    // 閉じる closes the window.
    EXPECT_FALSE(headless_dialog_ended(DIALOG));
    volume_levelling_dialog_command(DIALOG, LEVELLING_CLOSE, 0);
    EXPECT_TRUE(headless_dialog_ended(DIALOG));
}

TEST_F(VolumeLevelling, NoKeepsTheValuesUnsavedAndNothingMeasurableChangesNothing)
{
    // No: the values are in use but not saved; closing the volume window would ask.
    remake_clip(10, 1, -20);
    headless_queue_answer(ANSWER_NO);
    volume_levelling_dialog_init(DIALOG);
    run_to_end();
    EXPECT_GT(value(10, 1), 10.0);
    EXPECT_NE(g_saved_copies[Volume], g_working_tables[Volume]);
    EXPECT_FALSE(file_exists(volume_file()));
    EXPECT_EQ(headless_shown_boxes().size(), 1u);

    // A voice with no recording that can be measured: a clear message, the table as it was,
    // and no question.
    headless_reset();
    AdjustmentTable before = g_working_tables[Volume];
    g_clip_prefix = "nothing";
    volume_levelling_dialog_init(DIALOG);
    run_to_end();
    EXPECT_EQ(g_working_tables[Volume], before);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(headless_shown_boxes()[0].text, "測定できる音声ファイルがありませんでした。\r\n音量調整の値は変更していません。");
    EXPECT_EQ(count(text(LEVELLING_RESULT), "が見つかりません\r\n"), 201u);
    EXPECT_NE(text(LEVELLING_RESULT).find("測定できる音声ファイルがありませんでした。"), std::string::npos);
    EXPECT_FALSE(file_exists(volume_file()));
}

TEST_F(VolumeLevelling, AStoppedRunChangesNothing)
{
    remake_clip(10, 1, -20);
    AdjustmentTable before = g_working_tables[Volume];
    // The worker waits after its fifth clip until the player has pressed 中止.
    levelling_worker().hold_after = 4;
    volume_levelling_dialog_init(DIALOG);
    for (int i = 0; i < 6000 && levelling_worker().count < 5; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(levelling_worker().count, 5);
    volume_levelling_dialog_command(DIALOG, LEVELLING_CLOSE, 0);
    EXPECT_EQ(text(LEVELLING_PROGRESS), "中止しています: 5 / 201");
    EXPECT_FALSE(headless_dialog_ended(DIALOG));
    levelling_worker().hold_after = INT64_MAX;
    run_to_end();

    EXPECT_TRUE(headless_dialog_ended(DIALOG));
    EXPECT_EQ(g_working_tables[Volume], before);
    EXPECT_TRUE(headless_shown_boxes().empty());
    EXPECT_FALSE(file_exists(volume_file()));
}

TEST_F(VolumeLevelling, NotAvailableWhileAnExportRuns)
{
    headless_menu() = main_menu_template();
    set_reading_hold(HOLD_EXPORT, true);
    EXPECT_FALSE(on_command(COMMAND_LEVEL_VOLUMES, 0));
    EXPECT_TRUE(harness_opened_windows().empty());
    // Were the window opened all the same, it closes without measuring.
    volume_levelling_dialog_init(DIALOG);
    EXPECT_TRUE(headless_dialog_ended(DIALOG));
    EXPECT_FALSE(levelling_worker_present());

    set_reading_hold(HOLD_EXPORT, false);
    EXPECT_FALSE(on_command(COMMAND_LEVEL_VOLUMES, 0));
    EXPECT_EQ(harness_opened_windows(), std::vector<int>{COMMAND_LEVEL_VOLUMES});
}

TEST(VolumeLevellingRule, ValuesAreTheDistanceToTheTargetInTenthsWithinTheWindowsRange)
{
    struct Case {
        double target, lufs, value;
    } cases[] = {
        {-20, -20, 0.0},      {-20, -23.26, 3.3},  {-20, -16.74, -3.3}, {-20, -20.049, 0.0},
        {-20, -20.16, 0.2},   {-20, -44, 24.0},    {-20, -44.04, 24.0}, {-20, -60, 24.0},
        {-20, 4.0, -24.0},    {-20, 30, -24.0},    {-9.95, -9.95, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(levelled_value(c.target, c.lufs), c.value, 1e-9) << c.target << " " << c.lufs;
}

TEST(VolumeLevellingRule, TheTargetIsTheMedianOfTheMeasuredClips)
{
    // Four measured clips (an even count: the mean of the middle two) among others not measured.
    LevellingRun run;
    struct Entry {
        int card, kaminoku;
        LoudnessStatus status;
        double lufs;
    } entries[] = {
        {1, 1, LOUDNESS_MEASURED, -30}, {1, 0, LOUDNESS_MEASURED, -20}, {2, 1, LOUDNESS_TOO_QUIET, 0},
        {2, 0, LOUDNESS_MEASURED, -10}, {3, 1, LOUDNESS_MEASURED, -16}, {3, 0, LOUDNESS_MISSING, 0},
    };
    for (const Entry& e : entries) {
        LevellingClip clip;
        clip.card = e.card;
        clip.kaminoku = e.kaminoku;
        clip.name = "c" + std::to_string(e.card) + "_" + std::to_string(e.kaminoku);
        clip.paths = {clip.name};
        clip.loudness.status = e.status;
        clip.loudness.lufs = e.lufs;
        run.clips.push_back(clip);
    }
    AdjustmentTable volumes(ADJUSTMENT_ROWS, {0.0, 0.0});
    volumes[2][0] = 1.0;
    volumes[3][1] = -1.0;
    LevellingResult outcome = level_volumes(run, volumes);
    EXPECT_EQ(outcome.measured, 4);
    EXPECT_DOUBLE_EQ(outcome.target, -18.0);
    EXPECT_DOUBLE_EQ(outcome.table[1][0], 12.0);
    EXPECT_DOUBLE_EQ(outcome.table[1][1], 2.0);
    EXPECT_DOUBLE_EQ(outcome.table[2][0], 1.0);  // too quiet: kept
    EXPECT_DOUBLE_EQ(outcome.table[2][1], -8.0);
    EXPECT_DOUBLE_EQ(outcome.table[3][0], -2.0);
    EXPECT_DOUBLE_EQ(outcome.table[3][1], -1.0);  // missing: kept
    EXPECT_EQ(outcome.result,
              "-- 結果 --\r\n"
              "[ c2_1 ] は音が小さすぎて測定できません。値はそのままです。\r\n"
              "エラー!! [ c3_0 ] が見つかりません\r\n"
              "目標の音量(中央値): -18.0 LUFS\r\n"
              "最も大きい: [ c2_0 ] -10.0 LUFS\r\n"
              "最も小さい: [ c1_1 ] -30.0 LUFS\r\n"
              "ばらつき(最大-最小): 変更前 20.0 LU, 変更後 0.0 LU\r\n"
              "完了しました。\r\n"
              "4 個の音声ファイルの音量調整の値を変更しました。\r\n");
    EXPECT_EQ(outcome.info.find("-- 音量測定 --\r\n[ c1_1 ] \r\n  -30.0 LUFS, 音量 +0.0 dB -> +12.0 dB\r\n"), 0u);

    // An odd count: the middle one.
    run.clips[1].loudness.status = LOUDNESS_UNDECODABLE;
    EXPECT_DOUBLE_EQ(level_volumes(run, volumes).target, -16.0);
}

}  // namespace
