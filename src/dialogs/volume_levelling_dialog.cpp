// The volume levelling window. Threads: everything runs on the window's thread except
// levelling_thread, which reads and writes only the run, its worker record and the flag below; the
// window's thread touches the run again only after the worker's end notice has been taken and the
// worker joined.
#include "dialogs/volume_levelling_dialog.h"

#include <cstdio>
#include <new>
#include <string>

#include "base/current_voice.h"
#include "base/main_window.h"
#include "diagnostics/volume_levelling.h"
#include "dialogs/adjustment_dialog.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"
#include "settings/adjustments.h"

static const char STOP_TEXT[] = "中止";
static const char CLOSE_TEXT[] = "閉じる";

// The worker: its count is the clips measured.
static Worker g_worker;
static LevellingRun g_run;
static std::atomic<bool> g_out_of_memory{false};

bool levelling_worker_present() { return worker_present(g_worker); }
Worker& levelling_worker() { return g_worker; }

// The clips measured so far.
static int measured() { return int(g_worker.count); }

static void show_count(WindowHandle dialog, const char* what, int measured)
{
    char text[64];
    snprintf(text, sizeof text, "%s %d / %d", what, measured, (int)g_run.clips.size());
    set_item_text(dialog, LEVELLING_PROGRESS, text);
}

// The worker's body: the measurement, a notice to the window after each clip.
static void levelling_thread(WindowHandle dialog)
{
    // The run ends early only when stopped (its cancel) or out of memory: the end notice reads those.
    try {
        measure_levelling(&g_run, g_worker.cancel, [dialog](int measured) {
            count_done(&g_worker, measured);
            post_refresh(dialog);
        });
    } catch (const std::bad_alloc&) {
        g_out_of_memory = true;
    }
}

void volume_levelling_dialog_init(WindowHandle dialog)
{
    // The export reads the volume table and decodes the recordings meanwhile.
    if (!activity_allows(ACT_LEVELLING) || worker_present(g_worker)) {
        end_dialog(dialog, 0);
        return;
    }
    g_run = plan_levelling(g_current_yomite, current_voice());
    g_out_of_memory = false;
    show_count(dialog, "測定中:", 0);
    show_edit_text(dialog, LEVELLING_INFO, "-- 音量測定 --\r\n");
    show_edit_text(dialog, LEVELLING_RESULT, "-- 結果 --\r\n");
    set_item_text(dialog, LEVELLING_CLOSE, STOP_TEXT);
    // The run holds the reading's long-run place until its end notice is taken.
    set_reading_hold(HOLD_LEVELLING, true);
    if (!start_worker(&g_worker, dialog, [dialog] { levelling_thread(dialog); })) {
        set_reading_hold(HOLD_LEVELLING, false);
        message_box(dialog, "音量の測定を開始できませんでした。", "エラー", BOX_OK | BOX_ICON_WARNING);
        end_dialog(dialog, 0);
    }
}

void volume_levelling_dialog_command(WindowHandle dialog, int id, int notification)
{
    (void)notification;
    if (id != LEVELLING_CLOSE) return;
    if (!worker_present(g_worker)) {
        end_dialog(dialog, 0);
        return;
    }
    // The worker stops before its next clip; its end notice closes the window.
    g_worker.cancel = true;
    show_count(dialog, "中止しています:", measured());
}

// The end of a whole run: the new values, the report and the save question.
static void finish_run(WindowHandle dialog)
{
    set_item_text(dialog, LEVELLING_CLOSE, CLOSE_TEXT);
    show_count(dialog, "完了:", measured());
    AdjustmentTable& volumes = g_working_tables[Volume];
    LevellingResult outcome = level_volumes(g_run, volumes);
    show_edit_text(dialog, LEVELLING_INFO, outcome.info.c_str());
    show_edit_text(dialog, LEVELLING_RESULT, outcome.result.c_str());
    // The window is modal, so the voice cannot change under a run; were it to, the values would
    // belong to another voice's recordings.
    if (g_current_yomite != g_run.yomite) return;
    if (outcome.measured == 0) {
        message_box(dialog, "測定できる音声ファイルがありませんでした。\r\n音量調整の値は変更していません。", "エラー",
                    BOX_OK | BOX_ICON_WARNING);
        return;
    }
    volumes = outcome.table;
    next_step_changed();
    if (WindowHandle window = g_adjustment_windows[Volume]) send_refresh(window);
    if (message_box(dialog, "音量調整の値をそろえました。\r\n音量調整ファイルに保存しますか？", "確認", BOX_YESNO) !=
        ANSWER_YES)
        return;
    if (save_adjustments(ADJUSTMENT_FILE_NAMES[Volume], volumes, 0.0)) {
        g_saved_copies[Volume] = volumes;
        return;
    }
    std::string text = std::string("エラー:[") + ADJUSTMENT_FILE_NAMES[Volume] + "]を保存できませんでした";
    message_box(dialog, text.c_str(), "エラー", BOX_OK | BOX_ICON_WARNING);
}

void volume_levelling_dialog_refresh(WindowHandle dialog)
{
    if (!worker_present(g_worker)) return;
    if (!worker_finished(g_worker)) {
        if (!g_worker.cancel) show_count(dialog, "測定中:", measured());
        return;
    }
    join_worker(&g_worker);
    set_reading_hold(HOLD_LEVELLING, false);
    if (g_worker.cancel) {
        // A stopped run changes nothing.
        end_dialog(dialog, 0);
        return;
    }
    if (g_out_of_memory) {
        set_item_text(dialog, LEVELLING_CLOSE, CLOSE_TEXT);
        message_box(dialog, "メモリが足りないため、音量を測定できませんでした。", "エラー", BOX_OK | BOX_ICON_WARNING);
        return;
    }
    finish_run(dialog);
}
