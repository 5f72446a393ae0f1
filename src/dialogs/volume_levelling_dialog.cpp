// The volume levelling window. Threads: everything runs on the window's thread except
// levelling_thread, which reads and writes only the run and the flags below; the window's thread
// touches the run again only after the worker's end notice has been taken and the worker joined.
#include "dialogs/volume_levelling_dialog.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "base/current_voice.h"
#include "base/main_window.h"
#include "diagnostics/volume_levelling.h"
#include "dialogs/adjustment_dialog.h"
#include "reading/reading_activity.h"
#include "settings/adjustments.h"

static const char STOP_TEXT[] = "中止";
static const char CLOSE_TEXT[] = "閉じる";

void (*g_levelling_progress_hook)(int measured);

// The worker, held by pointer and never destroyed while it runs (as the export's).
static std::thread* g_worker;
static LevellingRun g_run;
static std::atomic<bool> g_cancel{false};
static std::atomic<bool> g_done{false};
static std::atomic<bool> g_out_of_memory{false};
static std::atomic<int> g_measured{0};

bool levelling_worker_present() { return g_worker != nullptr; }

static void show_count(WindowHandle dialog, const char* what, int measured)
{
    char text[64];
    snprintf(text, sizeof text, "%s %d / %d", what, measured, (int)g_run.clips.size());
    set_item_text(dialog, LEVELLING_PROGRESS, text);
}

static void levelling_thread(WindowHandle dialog)
{
    // The run ends early only when stopped (g_cancel) or out of memory: the end notice reads those.
    try {
        measure_levelling(&g_run, g_cancel, [dialog](int measured) {
            g_measured = measured;
            if (g_levelling_progress_hook) g_levelling_progress_hook(measured);
            post_refresh(dialog);
        });
    } catch (const std::bad_alloc&) {
        g_out_of_memory = true;
    }
    g_done = true;
    post_refresh(dialog);
}

void volume_levelling_dialog_init(WindowHandle dialog)
{
    // The export reads the volume table and decodes the recordings meanwhile.
    if (!activity_allows(ACT_LEVELLING) || g_worker) {
        end_dialog(dialog, 0);
        return;
    }
    g_run = plan_levelling(g_current_yomite, current_voice());
    g_cancel = false;
    g_done = false;
    g_out_of_memory = false;
    g_measured = 0;
    show_count(dialog, "測定中:", 0);
    show_edit_text(dialog, LEVELLING_INFO, "-- 音量測定 --\r\n");
    show_edit_text(dialog, LEVELLING_RESULT, "-- 結果 --\r\n");
    set_item_text(dialog, LEVELLING_CLOSE, STOP_TEXT);
    // The run holds the reading's long-run place until its end notice is taken.
    set_reading_hold(HOLD_LEVELLING, true);
    try {
        g_worker = new std::thread(levelling_thread, dialog);
    } catch (const std::system_error&) {
        set_reading_hold(HOLD_LEVELLING, false);
        message_box(dialog, "音量の測定を開始できませんでした。", "エラー", BOX_OK | BOX_ICON_WARNING);
        end_dialog(dialog, 0);
    }
}

void volume_levelling_dialog_command(WindowHandle dialog, int id, int notification)
{
    (void)notification;
    if (id != LEVELLING_CLOSE) return;
    if (!g_worker) {
        end_dialog(dialog, 0);
        return;
    }
    // The worker stops before its next clip; its end notice closes the window.
    g_cancel = true;
    show_count(dialog, "中止しています:", g_measured);
}

// The end of a whole run: the new values, the report and the save question.
static void finish_run(WindowHandle dialog)
{
    set_item_text(dialog, LEVELLING_CLOSE, CLOSE_TEXT);
    show_count(dialog, "完了:", g_measured);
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
    if (!g_worker) return;
    if (!g_done) {
        if (!g_cancel) show_count(dialog, "測定中:", g_measured);
        return;
    }
    // The end notice is the worker's last act: this waits only for the thread to end.
    g_worker->join();
    delete g_worker;
    g_worker = nullptr;
    set_reading_hold(HOLD_LEVELLING, false);
    if (g_cancel) {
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
