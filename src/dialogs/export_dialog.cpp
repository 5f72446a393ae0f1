// The WAV export window: checks what the player typed, hands it to the export through
// g_export_settings and runs the export on a worker thread while the window stays responsive.
//
// Threads: everything here runs on the window's thread except the worker's body. The worker is
// started only after the snapshot it works from is written, and touches nothing of this file but
// the outcome and its record; the window's thread only ever asks it to stop meanwhile.
#include "dialogs/export_dialog.h"

#include <cstring>
#include <string>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/worker.h"
#include "platform/controls.h"
#include "platform/folder_browser.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/export.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"

static const char TITLE[] = "WAVファイル出力";
static const char START_TEXT[] = "開始(&O)";
static const char STOP_TEXT[] = "中止(&C)";
// What every game folder adds to the output folder at least, and the longest file name in it:
// "\<subfolder>_000\yomi_001.wav" without the subfolder and the game number.
static const char FILE_NAME[] = "\\yomi_001.wav";
enum { GAME_DIGITS_MIN = 3 };

// The worker, present from the start of an export until its end notice is taken.
static Worker g_worker;
// What the worker works from, taken as it starts, and how it ended (written before the worker
// finishes, read after that is seen).
static ExportSnapshot g_snapshot;
static ExportOutcome g_outcome;
// Counts the exports started, so that a stop confirmed late cannot reach a newer export.
static int g_export_number;
// The stop question is open (a second press of 中止 meanwhile is ignored).
static bool g_asking_stop;
static std::string g_last_browsed_folder;

bool export_worker_present() { return worker_present(g_worker); }
Worker& export_worker() { return g_worker; }
const char* last_browsed_folder() { return g_last_browsed_folder.c_str(); }
void reset_export_dialog() { g_last_browsed_folder.clear(); }

void export_dialog_init(WindowHandle dialog)
{
    set_item_text(dialog, EXPORT_GAMES, "1");
    set_item_text(dialog, EXPORT_PAUSE_BEFORE, "300");
    set_item_text(dialog, EXPORT_PAUSE_AFTER, "300");
    set_item_text(dialog, EXPORT_SUBFOLDER, "HZNK");
    set_item_text(dialog, EXPORT_FOLDER, "");
}

// ---- Checking the input -------------------------------------------------------------------------

// An input the export cannot take: said in the window's own box, and the window stays as it is.
static bool refuse(WindowHandle dialog, const std::string& text)
{
    message_box(dialog, text.c_str(), "エラー", BOX_OK | BOX_ICON_WARNING);
    return false;
}

// Characters of Shift-JIS text, a two-byte character counting once.
static size_t character_count(const std::string& text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); count++) i += sjis_lead_byte((unsigned char)text[i]) ? 2 : 1;
    return count;
}

// The folder as the export joins names to it: without a separator at its end (a drive's root
// "C:\" comes from the browser with one), so that no path holds two in a row.
static std::string joinable(const std::string& folder)
{
    int cut = last_backslash(folder.c_str());
    if (cut >= 0 && size_t(cut) + 1 == folder.size()) return folder.substr(0, size_t(cut));
    return folder;
}

// Whether the longest path of an export fits the program's paths: the folder, the subfolder
// with the number of the last game (at least three digits) and the file name.
static bool paths_fit(const std::string& folder, size_t subfolder_bytes, int32_t games)
{
    size_t digits = std::to_string(games > 1 ? games - 1 : 0).size();
    if (digits < GAME_DIGITS_MIN) digits = GAME_DIGITS_MIN;
    size_t longest = joinable(folder).size() + 1 + subfolder_bytes + 1 + digits + strlen(FILE_NAME);
    return longest < PATH_SIZE;
}

// Why a name cannot be a folder of Windows, or null when it can. The name is the subfolder as
// typed: each game's folder adds "_000" to it, but the name is refused as the player would see
// it refused anywhere else on the system.
static const char* folder_name_fault(const std::string& name)
{
    for (size_t i = 0; i < name.size(); i++) {
        unsigned char c = (unsigned char)name[i];
        // The second byte of a two-byte character may look like '\' or '|': step over it.
        if (sjis_lead_byte(c)) {
            i++;
            continue;
        }
        // A separator would also put the games outside the chosen folder.
        if (c < 0x20 || strchr("\\/:*?\"<>|", c))
            return "サブフォルダ名に \\ / : * ? \" < > | や制御文字は使えません";
    }
    // "." and ".." end with a dot too.
    char last = name.back();
    if (last == '.' || last == ' ') return "サブフォルダ名の末尾にピリオドや空白は使えません";
    // A device name stays a device whatever follows its first dot.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    bool numbered = base.size() == 4 && base[3] >= '0' && base[3] <= '9' &&
                    (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0);
    if (numbered || base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return "サブフォルダ名に CON、PRN、AUX、NUL、COM0-COM9、LPT0-LPT9 は使えません";
    return nullptr;
}

// Reads a number edit as atoi would, after checking that its text is the one typed and within
// the edit's limit. `name` is the field's name in the messages.
static bool read_number(WindowHandle dialog, int item, const char* name, int32_t* value)
{
    std::string text;
    if (!item_text(dialog, item, &text))
        return refuse(dialog, std::string(name) + "に使えない文字が含まれています");
    if (character_count(text) > EXPORT_NUMBER_LIMIT)
        return refuse(dialog, std::string(name) + "は16文字以内で指定して下さい");
    *value = parse_lenient_int(text.c_str());
    return true;
}

// Takes the five values from the window into g_export_settings, in the window's order; the first
// value that cannot be taken is refused with a message and those before it stay taken.
static bool take_settings(WindowHandle dialog)
{
    ExportSettings& settings = g_export_settings;
    std::string folder;
    bool exact = item_text(dialog, EXPORT_FOLDER, &folder);
    if (folder.empty()) return refuse(dialog, "出力フォルダを指定して下さい");
    // Never the case for a folder the browser put there; the edit is read-only.
    if (!exact) return refuse(dialog, "出力フォルダのパスに使えない文字が含まれています");
    std::string stored = joinable(folder);
    if (stored.size() >= sizeof settings.output_folder) return refuse(dialog, "出力フォルダのパスが長すぎます");
    strcpy(settings.output_folder, stored.c_str());

    std::string subfolder;
    exact = item_text(dialog, EXPORT_SUBFOLDER, &subfolder);
    if (subfolder.empty()) return refuse(dialog, "サブフォルダを指定して下さい");
    if (!exact) return refuse(dialog, "サブフォルダ名にこのプログラムで扱えない文字が含まれています:\r\n" + subfolder);
    if (subfolder.size() > EXPORT_SUBFOLDER_LIMIT)
        return refuse(dialog, "サブフォルダ名は64バイト(全角32文字)以内で指定して下さい");
    if (const char* fault = folder_name_fault(subfolder)) return refuse(dialog, fault);
    strcpy(settings.subfolder, subfolder.c_str());

    int32_t value;
    if (!read_number(dialog, EXPORT_GAMES, "組数", &value)) return false;
    if (value <= 0) return refuse(dialog, "組数は1以上を指定して下さい");
    settings.games = value;
    if (!read_number(dialog, EXPORT_PAUSE_BEFORE, "下の句開始前の間", &value)) return false;
    if (value < 0) return refuse(dialog, "下の句開始前の間は0以上を指定して下さい");
    settings.pause_before = value;
    if (!read_number(dialog, EXPORT_PAUSE_AFTER, "上の句終了後の間", &value)) return false;
    if (value < 0) return refuse(dialog, "上の句終了後の間は0以上を指定して下さい");
    settings.pause_after = value;

    // Refused here rather than by the export, which could only fail part-way without a reason.
    if (!paths_fit(settings.output_folder, strlen(settings.subfolder), settings.games))
        return refuse(dialog, "出力するファイルのパスが260バイトを超えます。\r\n"
                              "出力フォルダかサブフォルダ名を短くして下さい");
    return true;
}

// ---- The worker ---------------------------------------------------------------------------------

static void show_result(int exit_code)
{
    if (exit_code == 1)
        message_box(main_window(), "出力完了しました", "", BOX_OK);
    else
        message_box(main_window(), "エラー: 出力失敗しました", "", BOX_OK | BOX_ICON_WARNING);
}

// 開始: checks the input, asks, and starts the worker.
static void start_export(WindowHandle dialog)
{
    if (!take_settings(dialog)) return;
    if (message_box(dialog,
                    "出力先に「サフフォルダ名+番号」というフォルダを作り、そこに出力します。\r\n"
                    "よろしいですか？",
                    "確認", BOX_YESNO) != ANSWER_YES)
        return;
    set_item_text(dialog, EXPORT_START, STOP_TEXT);
    // The reading stops for the export, which replaces its order with the games it writes.
    end_reading_for_export();
    set_reading_hold(HOLD_EXPORT, true);
    g_export_dialog = dialog;
    g_snapshot = take_export_snapshot();
    g_export_number++;
    // The worker's body: the export; its end notice then goes to the window.
    if (!start_worker(&g_worker, dialog, [] { g_outcome = run_export(g_snapshot, &g_worker); })) {
        // No thread to be had: nothing was exported.
        set_reading_hold(HOLD_EXPORT, false);
        g_export_dialog = nullptr;
        set_item_text(dialog, EXPORT_START, START_TEXT);
        show_result(0);
    }
}

// 中止: asks, from the main window like the end messages, and on Yes asks the worker to stop
// after the file it is writing.
static void ask_stop()
{
    if (g_asking_stop) return;
    g_asking_stop = true;
    int number = g_export_number;
    bool yes = message_box(main_window(), "WAV出力を中止しますか？", "確認", BOX_YESNO) == ANSWER_YES;
    g_asking_stop = false;
    // The box lets messages through: the export may have ended, and another begun, meanwhile.
    if (yes && worker_present(g_worker) && number == g_export_number) g_worker.cancel = true;
}

// "...": the folder browser, opening where it was left.
static void browse(WindowHandle dialog)
{
    std::string folder;
    switch (browse_for_folder(dialog, "保存先の選択", g_last_browsed_folder.c_str(), &folder)) {
    case FOLDER_CANCELLED:
        return;
    case FOLDER_NOT_EXACT:
        refuse(dialog, "選んだフォルダのパスにこのプログラムで扱えない文字が含まれています:\r\n" + folder +
                           "\r\n別のフォルダを選んで下さい");
        return;
    case FOLDER_NO_PATH:
        folder = ".";
        break;
    case FOLDER_CHOSEN:
        break;
    }
    // Room for the subfolder as it stands (at most its limit) and the first game's files.
    std::string subfolder;
    item_text(dialog, EXPORT_SUBFOLDER, &subfolder);
    size_t subfolder_bytes = subfolder.size();
    if (subfolder_bytes > EXPORT_SUBFOLDER_LIMIT) subfolder_bytes = EXPORT_SUBFOLDER_LIMIT;
    if (folder.size() >= PATH_SIZE || !paths_fit(folder, subfolder_bytes, 1)) {
        refuse(dialog, "選んだフォルダのパスが長すぎます(出力するファイルのパスが260バイトを超えます):\r\n" + folder +
                           "\r\nもっと短いパスのフォルダを選んで下さい");
        return;
    }
    g_last_browsed_folder = folder;
    set_item_text(dialog, EXPORT_FOLDER, folder.c_str());
}

void export_dialog_command(WindowHandle dialog, int id, int notification)
{
    (void)notification;
    switch (id) {
    case EXPORT_START:
        if (worker_present(g_worker))
            ask_stop();
        else
            start_export(dialog);
        break;
    case EXPORT_CANCEL:
        if (!worker_present(g_worker)) end_dialog(dialog, 0);
        break;
    case EXPORT_BROWSE:
        browse(dialog);
        break;
    }
}

bool export_dialog_finished(WindowHandle dialog)
{
    if (!worker_present(g_worker)) return false;
    // The worker's progress, or its end notice.
    if (!worker_finished(g_worker)) {
        show_export_progress(dialog, &g_worker);
        return false;
    }
    join_worker(&g_worker);
    set_reading_hold(HOLD_EXPORT, false);
    g_export_dialog = nullptr;
    set_item_text(dialog, EXPORT_START, START_TEXT);
    set_window_text(dialog, TITLE);
    finish_export(g_outcome);
    show_result(g_outcome.result != 0 ? 1 : 0);
    return true;
}
