// The studio window's rules. Everything here runs on the window's thread except the import's
// worker, which owns a copy of the import's plan, voice and format and touches nothing else but
// its record and its outcome; the window's thread only asks it to stop meanwhile and takes its
// outcome after its end notice.
#include "dialogs/studio_dialog.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "audio/take.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "base/worker.h"
#include "cards/poem_table.h"
#include "dialogs/export_dialog.h"
#include "dialogs/window_host.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/folder_browser.h"
#include "platform/message_box.h"
#include "platform/wave_input.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "settings/adjustments.h"
#include "voices/studio.h"
#include "voices/voice_import.h"
#include "voices/voices.h"

enum StudioMode { STUDIO_IDLE, STUDIO_RECORDING, STUDIO_REVIEW, STUDIO_IMPORTING };

// What the open window holds.
struct Studio {
    std::vector<StudioVoice> voices;
    int voice = -1;               // index in voices
    std::vector<bool> recorded;   // by verse
    int verse = 0;                // the chosen verse
    PcmFormat format;             // the voice's recording format, when known
    bool format_known = false;
    StudioMode mode = STUDIO_IDLE;
    std::vector<int16_t> take;    // the take being recorded or reviewed
    size_t shown_frames = 0;      // frames of the take the meter has shown
    uint32_t heard_tick = 0;      // the tick count when the input last gave samples
    bool clipped = false;
    bool active_changed = false;  // a recording of the active voice was written
};
static Studio g_studio;

// A working input gives samples every tenth of a second; one that has given none for this long
// has stopped.
static const uint32_t INPUT_SILENT_MS = 2000;
static const char INPUT_STOPPED_TEXT[] = "録音の機器が止まったので、録音を止めました。";

// The import's worker (its count is the files done) and its outcome, written by the worker before
// it finishes, read after that is seen.
static Worker g_import;
static ImportOutcome g_import_outcome;

// Windows keeps the microphone from desktop programs unless both switches of its privacy
// settings are on; the device then looks missing.
static const char NO_INPUT_TEXT[] =
    "録音できる機器が見つかりません。\r\nマイクがつながっているか、Windowsの 設定 > プライバシーとセキュリティ > マイク で"
    "「マイクへのアクセス」と「デスクトップ アプリがマイクにアクセスできるようにする」がオンになっているかを確かめてください。\r\n"
    "(WAVファイルの取り込みは使えます)";

bool studio_recording() { return g_studio.mode == STUDIO_RECORDING; }

bool studio_import_present() { return worker_present(g_import); }

static const StudioVoice* chosen_voice()
{
    return g_studio.voice >= 0 && size_t(g_studio.voice) < g_studio.voices.size() ? &g_studio.voices[size_t(g_studio.voice)]
                                                                                  : nullptr;
}

// The list's line of a verse: its name and whether it is recorded.
static std::string verse_line(int index, bool recorded)
{
    return studio_verse_label(index) + (recorded ? "　録音済み" : "　未録音");
}

// The verse's text, its lines one under the other.
static std::string poem_text(int index)
{
    StudioVerse verse = studio_verse(index);
    const PoemText* poem = poem_of(verse.card);
    if (!poem) return "";
    std::string text = verse.half == 1 ? poem->upper : poem->lower;
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 2)) text.replace(at, 1, "\r\n");
    return text;
}

static std::string format_text()
{
    if (!g_studio.format_known) return "録音の形式: 最初の録音で決まります";
    char text[96];
    snprintf(text, sizeof text, "録音の形式: %d Hz %s 16ビット", int(g_studio.format.sample_rate),
             g_studio.format.channels == 1 ? "モノラル" : "ステレオ");
    return text;
}

// Enables the controls the mode allows.
static void show_mode(WindowHandle dialog)
{
    const StudioMode mode = g_studio.mode;
    const bool idle = mode == STUDIO_IDLE, has_voice = chosen_voice() != nullptr;
    enable_item(dialog, STUDIO_VOICE, idle);
    enable_item(dialog, STUDIO_NEW_NAME, idle);
    enable_item(dialog, STUDIO_NEW, idle);
    enable_item(dialog, STUDIO_VERSES, idle && has_voice);
    enable_item(dialog, STUDIO_RECORD, has_voice && (idle || mode == STUDIO_RECORDING));
    set_item_text(dialog, STUDIO_RECORD, mode == STUDIO_RECORDING ? "停止" : "録音");
    enable_item(dialog, STUDIO_PREVIEW, mode == STUDIO_REVIEW);
    enable_item(dialog, STUDIO_ACCEPT, mode == STUDIO_REVIEW);
    enable_item(dialog, STUDIO_RETRY, mode == STUDIO_REVIEW);
    enable_item(dialog, STUDIO_IMPORT, has_voice && (idle || mode == STUDIO_IMPORTING));
    set_item_text(dialog, STUDIO_IMPORT, mode == STUDIO_IMPORTING ? "中止" : "取り込み...");
    enable_item(dialog, STUDIO_CLOSE, mode != STUDIO_IMPORTING);
}

// Forgets the take: its samples, and the time and the clipping warning shown for it.
static void clear_take(WindowHandle dialog)
{
    g_studio.take.clear();
    g_studio.shown_frames = 0;
    g_studio.clipped = false;
    set_item_text(dialog, STUDIO_TIME, "");
    set_item_text(dialog, STUDIO_WARNING, "");
}

// Chooses a verse: the list's selection and the text shown; no take stays beside it.
static void choose_verse(WindowHandle dialog, int index)
{
    clear_take(dialog);
    g_studio.verse = index;
    list_select(dialog, STUDIO_VERSES, index);
    set_item_text(dialog, STUDIO_POEM, poem_text(index).c_str());
}

// The time and level texts of the take so far.
static void show_take(WindowHandle dialog)
{
    const size_t channels = size_t(g_studio.format.channels);
    const size_t frames = g_studio.take.size() / channels;
    char text[64];
    snprintf(text, sizeof text, "%.1f 秒", double(frames) / g_studio.format.sample_rate);
    set_item_text(dialog, STUDIO_TIME, text);
    set_item_text(dialog, STUDIO_WARNING, g_studio.clipped ? "音が割れています。入力の音量を下げて録り直してください" : "");
}

LevelMeter level_meter(double dbfs)
{
    LevelMeter meter;
    // Rounded to the nearest decibel, within the bar's range.
    const double above_floor = std::round(dbfs - STUDIO_METER_FLOOR_DBFS);
    meter.position = int(std::fmin(std::fmax(above_floor, 0.0), double(-STUDIO_METER_FLOOR_DBFS)));
    char figure[32];
    if (dbfs <= TAKE_SILENT_DBFS) snprintf(figure, sizeof figure, "-∞ dBFS");
    else snprintf(figure, sizeof figure, "%.1f dBFS", dbfs);
    meter.figure = figure;
    return meter;
}

// Shows the level meter: the peak of the samples since the last showing, as the bar and the figure.
static void show_level(WindowHandle dialog, double dbfs)
{
    const LevelMeter meter = level_meter(dbfs);
    progress_set_position(dialog, STUDIO_METER, meter.position);
    set_item_text(dialog, STUDIO_LEVEL, meter.figure.c_str());
}

static void open_if_complete(WindowHandle dialog);

// Fills the list and the format for the chosen voice, and chooses its first missing verse. A new
// voice that holds every verse then becomes a voice of the menu: it may have been completed
// while its rename failed, or by files put into its folder.
static void show_voice(WindowHandle dialog)
{
    list_clear(dialog, STUDIO_VERSES);
    const StudioVoice* voice = chosen_voice();
    g_studio.recorded.assign(STUDIO_VERSE_COUNT, false);
    g_studio.format_known = false;
    if (voice) {
        g_studio.recorded = recorded_verses(*voice);
        g_studio.format_known = voice_recording_format(*voice, &g_studio.format);
        // Each item keeps its verse's index, as the other lists of the program keep theirs.
        for (int i = 0; i < STUDIO_VERSE_COUNT; ++i) {
            int added = list_add(dialog, STUDIO_VERSES, verse_line(i, g_studio.recorded[size_t(i)]).c_str());
            if (added >= 0) list_set_data(dialog, STUDIO_VERSES, added, intptr_t(i));
        }
    }
    set_item_text(dialog, STUDIO_FORMAT, voice ? format_text().c_str() : "");
    const int missing = next_missing_verse(g_studio.recorded, 1);
    choose_verse(dialog, missing >= 0 ? missing : 1);
    show_mode(dialog);
    open_if_complete(dialog);
}

// Fills the voice list and chooses the voice of that name and kind (the first when there is none).
static void show_voices(WindowHandle dialog, const std::string& name, bool workshop)
{
    g_studio.voices = studio_voices();
    list_clear(dialog, STUDIO_VOICE);
    g_studio.voice = g_studio.voices.empty() ? -1 : 0;
    for (size_t i = 0; i < g_studio.voices.size(); ++i) {
        const StudioVoice& v = g_studio.voices[i];
        list_add(dialog, STUDIO_VOICE, (v.workshop ? v.name + "（録音中）" : v.name).c_str());
        if (v.name == name && v.workshop == workshop) g_studio.voice = int(i);
    }
    list_select(dialog, STUDIO_VOICE, g_studio.voice);
    show_voice(dialog);
}

void studio_dialog_init(WindowHandle dialog)
{
    // The reading stops while the studio is open; a preview or a verse read again ends too.
    end_step();
    stop_wave_output();
    // Nothing else reads or plays until the window closes (a joystick button, an adjustment
    // window's ♪): no verse may be heard in a take.
    set_reading_hold(HOLD_STUDIO, true);
    g_studio = Studio();
    show_voices(dialog, current_yomite_name(), false);
    set_item_text(dialog, STUDIO_PROGRESS, "");
    set_item_text(dialog, STUDIO_REPORT, "");
    progress_set_range(dialog, STUDIO_METER, 0, -STUDIO_METER_FLOOR_DBFS);
    show_level(dialog, TAKE_SILENT_DBFS);
}

// The new voice's name from the edit: checked, its workshop made and chosen.
static void make_new_voice(WindowHandle dialog)
{
    std::string name;
    if (!item_text(dialog, STUDIO_NEW_NAME, &name)) {
        message_box(dialog, VOICE_NAME_NOT_SJIS_TEXT, "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    VoiceNameCheck check = check_new_voice_name(name);
    if (check != VOICE_NAME_OK) {
        message_box(dialog, voice_name_message(check), "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    if (!make_workshop(name)) {
        message_box(dialog, "読手のフォルダを作れませんでした。", "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    set_item_text(dialog, STUDIO_NEW_NAME, "");
    show_voices(dialog, name, true);
}

// The format a take is recorded in: the voice's, or for its first recording the best the device
// offers. false (and a message) when the device cannot record it: a device that records in
// none of the usual formats is missing, whatever the voice; only one that records in another
// is refused for the voice's format.
static bool choose_take_format(WindowHandle dialog)
{
    if (g_studio.format_known && wave_input_supports(g_studio.format.sample_rate, g_studio.format.channels))
        return true;
    PcmFormat best;
    bool any = false;
    for (const PcmFormat& format : take_format_candidates())
        if (wave_input_supports(format.sample_rate, format.channels)) {
            best = format;
            any = true;
            break;
        }
    if (!any) {
        message_box(dialog, NO_INPUT_TEXT, "エラー", BOX_OK | BOX_ICON_ERROR);
        return false;
    }
    if (g_studio.format_known) {
        message_box(dialog, "この読手の録音の形式では録音できません。\r\n(WAVファイルの取り込みは使えます)", "エラー",
                    BOX_OK | BOX_ICON_ERROR);
        return false;
    }
    g_studio.format = best;
    return true;
}

static void start_take(WindowHandle dialog)
{
    stop_wave_output();
    const PcmFormat known = g_studio.format;
    if (!choose_take_format(dialog)) return;
    if (!wave_input_start(g_studio.format.sample_rate, g_studio.format.channels)) {
        if (!g_studio.format_known) g_studio.format = known;
        message_box(dialog, NO_INPUT_TEXT, "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    g_studio.take.clear();
    // The room of a whole minute at once: the timer appends to it twenty times a second.
    g_studio.take.reserve(take_max_frames(g_studio.format) * size_t(g_studio.format.channels));
    g_studio.shown_frames = 0;
    g_studio.heard_tick = tick_count();
    g_studio.clipped = false;
    g_studio.mode = STUDIO_RECORDING;
    show_take(dialog);
    show_mode(dialog);
}

// Ends the recording: the take is kept for review unless nothing in it is loud.
static void stop_take(WindowHandle dialog, const char* why = nullptr)
{
    wave_input_take(&g_studio.take);
    wave_input_stop();
    const size_t limit = take_max_frames(g_studio.format) * size_t(g_studio.format.channels);
    if (g_studio.take.size() > limit) g_studio.take.resize(limit);
    g_studio.clipped = g_studio.clipped || take_clipped(g_studio.take.data(), g_studio.take.size());
    show_take(dialog);
    show_level(dialog, TAKE_SILENT_DBFS);
    TakeSpan span;
    const size_t frames = g_studio.take.size() / size_t(g_studio.format.channels);
    if (!trim_take(g_studio.format, g_studio.take.data(), frames, g_settings.threshold, &span)) {
        g_studio.mode = STUDIO_IDLE;
        g_studio.take.clear();
        show_mode(dialog);
        message_box(dialog, "音が録音されていません。マイクと入力の音量を確かめてください。", "エラー",
                    BOX_OK | BOX_ICON_ERROR);
        return;
    }
    g_studio.mode = STUDIO_REVIEW;
    show_mode(dialog);
    if (why) message_box(dialog, why, "", BOX_OK | BOX_ICON_INFORMATION);
}

void studio_dialog_tick(WindowHandle dialog)
{
    if (g_studio.mode != STUDIO_RECORDING) return;
    if (!wave_input_take(&g_studio.take)) {
        stop_take(dialog, INPUT_STOPPED_TEXT);
        return;
    }
    const size_t from = g_studio.shown_frames * size_t(g_studio.format.channels);
    const int16_t* fresh = g_studio.take.data() + from;
    const size_t count = g_studio.take.size() - from;
    // A device that gives nothing for longer than it holds (unplugged, its sound server gone)
    // has stopped without saying so.
    const uint32_t now = tick_count();
    if (count == 0 && now - g_studio.heard_tick > INPUT_SILENT_MS) {
        stop_take(dialog, INPUT_STOPPED_TEXT);
        return;
    }
    if (count > 0) {
        g_studio.heard_tick = now;
        g_studio.clipped = g_studio.clipped || take_clipped(fresh, count);
        show_level(dialog, peak_dbfs(fresh, count));
        g_studio.shown_frames = g_studio.take.size() / size_t(g_studio.format.channels);
    }
    show_take(dialog);
    if (g_studio.shown_frames >= take_max_frames(g_studio.format))
        stop_take(dialog, "録音が60秒になったので止めました。");
}

// The request a verse of the chosen voice is prepared with, as the reading would prepare it: the
// working tables for the active voice, its files for another, none for a voice being made; no
// pause after a lower verse, which plays alone. The take's OGG bytes go in the request.
static ClipRequest take_request(const StudioVoice& voice, StudioVerse verse, std::string ogg_bytes)
{
    AdjustmentTable files[ADJUSTMENT_KINDS];  // empty tables hold no adjustment
    const bool active = !voice.workshop && voice.name == current_yomite_name();
    if (!voice.workshop && !active)
        for (int kind = 0; kind < ADJUSTMENT_KINDS; ++kind)
            load_voice_adjustments(voice.name.c_str(), ADJUSTMENT_FILE_NAMES[kind], files[kind], 0.0);
    ClipRequest request = verse_clip_request(verse.card, verse.half == 1 ? KAMINOKU : SIMONOKU, g_settings,
                                             active ? g_working_tables : files);
    request.ogg_bytes = std::move(ogg_bytes);
    request.pause = 0;
    return request;
}

// 試聴: the take, trimmed and encoded as 採用 would write it, prepared from memory and played as
// the reading would play the verse. Nothing is written, so a program folder the user cannot write
// does not keep the take from being heard.
static void preview_take()
{
    const StudioVoice* voice = chosen_voice();
    std::string bytes;
    const size_t frames = g_studio.take.size() / size_t(g_studio.format.channels);
    if (!voice || encode_take(g_studio.format, g_studio.take.data(), frames, g_settings.threshold, &bytes) != TAKE_WRITTEN)
        return;
    const StudioVerse verse = studio_verse(g_studio.verse);
    play_studio_take(take_request(*voice, verse, std::move(bytes)), verse.half == 1 ? KAMINOKU : SIMONOKU);
}

// The message for a complete new voice whose folder could not become the voice's.
static std::string not_opened_text(const std::string& name, WorkshopOpening result)
{
    const std::string head = "読手「" + name + "」の録音はそろいましたが、";
    if (result == WORKSHOP_NAME_TAKEN)
        return head + "フォルダ「@" + name + "」がもうあるので、読手のメニューに入れられません。\r\n"
            "そのフォルダの名前を変えるか別の場所に移してから、もう一度この読手を選んでください。";
    return head + "フォルダ「" + WORKSHOP_MARK + name + "」の名前を「@" + name + "」に変えられませんでした。\r\n"
        "エクスプローラーなどのほかのプログラムがこのフォルダを開いているかもしれません。閉じてから、もう一度この読手を選んでください。";
}

// A new voice that holds every verse becomes a voice of the menu; the window offers its check.
// Runs whenever the window shows a voice and after recordings were written. A failed rename is
// told once and the voice stays one being made: the next showing tries again, and nothing here
// shows the voice again but a rename that succeeded, after which it is no longer being made.
static void open_if_complete(WindowHandle dialog)
{
    StudioVoice* voice = g_studio.voice >= 0 ? &g_studio.voices[size_t(g_studio.voice)] : nullptr;
    if (!voice || !voice->workshop || !voice_complete(g_studio.recorded)) return;
    const std::string name = voice->name;
    const WorkshopOpening opened = open_workshop_voice(voice);
    if (opened != WORKSHOP_OPENED) {
        message_box(dialog, not_opened_text(name, opened).c_str(), "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    rescan_yomite_folders();
    show_voices(dialog, name, false);
    int32_t index = -1;
    for (size_t i = 0; i < g_yomite_names.size(); ++i)
        if (g_yomite_names[i] == name) index = int32_t(i);
    if (index < 0) {  // more voices than the menu can hold
        message_box(dialog, ("読手「" + name + "」の録音がそろいましたが、読手が多すぎてメニューに入りません。").c_str(),
                    "", BOX_OK | BOX_ICON_INFORMATION);
        return;
    }
    const std::string question = "読手「" + name + "」の録音がそろい、読手のメニューに入りました。\r\n音声ファイルチェックをしますか？";
    if (message_box(dialog, question.c_str(), "確認", BOX_YESNO | BOX_ICON_QUESTION) == ANSWER_YES)
        open_audio_check_window(index);
}

// After recordings of the voice were written: the list, the format and, for a voice being made,
// its completion.
static void recordings_written(WindowHandle dialog)
{
    const StudioVoice* voice = chosen_voice();
    if (!voice) return;
    if (!voice->workshop && voice->name == current_yomite_name()) g_studio.active_changed = true;
    g_studio.recorded = recorded_verses(*voice);
    // A take just written was in the voice's format; an import's first file may have set it.
    if (!g_studio.format_known) g_studio.format_known = voice_recording_format(*voice, &g_studio.format);
    set_item_text(dialog, STUDIO_FORMAT, format_text().c_str());
    for (int i = 0; i < STUDIO_VERSE_COUNT; ++i) {
        if (list_text(dialog, STUDIO_VERSES, i) == verse_line(i, g_studio.recorded[size_t(i)])) continue;
        list_delete(dialog, STUDIO_VERSES, i);
        list_insert(dialog, STUDIO_VERSES, i, verse_line(i, g_studio.recorded[size_t(i)]).c_str());
        list_set_data(dialog, STUDIO_VERSES, i, intptr_t(i));
    }
    open_if_complete(dialog);
}

static void accept_take(WindowHandle dialog)
{
    const StudioVoice* voice = chosen_voice();
    if (!voice) return;
    stop_wave_output();
    const size_t frames = g_studio.take.size() / size_t(g_studio.format.channels);
    TakeWrite result = write_take(*voice, g_studio.verse, g_studio.format, g_studio.take.data(), frames, g_settings.threshold);
    if (result != TAKE_WRITTEN) {
        // The take stays, to be accepted again once the cause is mended.
        message_box(dialog,
                    result == TAKE_NOT_WRITTEN ? "録音を書き込めませんでした。今までの録音はそのまま残っています。"
                                               : "録音を書き込めませんでした。",
                    "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    g_studio.mode = STUDIO_IDLE;
    clear_take(dialog);
    const int accepted = g_studio.verse;
    recordings_written(dialog);
    const int next = next_missing_verse(g_studio.recorded, accepted + 1);
    choose_verse(dialog, next >= 0 ? next : accepted);
    show_mode(dialog);
}

// The worker's body: the import, a notice to the window after each file.
static void import_thread(const ImportPlan& plan, const StudioVoice& voice, PcmFormat format, bool format_known,
                          double threshold, WindowHandle dialog)
{
    g_import_outcome = run_import(plan, voice, format, format_known, threshold, g_import.cancel,
                                  [dialog](size_t done, size_t) {
                                      count_done(&g_import, int64_t(done));
                                      post_refresh(dialog);
                                  });
}

static void start_import(WindowHandle dialog)
{
    const StudioVoice* voice = chosen_voice();
    if (!voice) return;
    std::string folder;
    FolderChoice choice = browse_for_folder(dialog, "取り込むWAVファイルのフォルダを選んでください", last_browsed_folder(), &folder);
    if (choice == FOLDER_CANCELLED) return;
    if (choice != FOLDER_CHOSEN) {
        message_box(dialog, "このフォルダは使えません。", "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    ImportPlan plan;
    if (!plan_import(folder, *voice, &plan)) {
        message_box(dialog, "フォルダを読めませんでした。", "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    if (plan.items.empty()) {
        std::string text = "取り込めるWAVファイルがありません。\r\n";
        for (const std::string& line : plan.report) text += line + "\r\n";
        show_edit_text(dialog, STUDIO_REPORT, text.c_str());
        return;
    }
    const size_t replacing = import_replacements(plan);
    if (replacing > 0) {
        const std::string question = std::to_string(replacing) +
            "個の句は、もう録音があります。取り込んだファイルで置き換えますか？\r\n"
            "はい: 置き換える　いいえ: 今の録音を残す　キャンセル: 取り込まない";
        // Only はい replaces: キャンセル, and a box that gave no answer at all (0), bring in nothing.
        const int answer = message_box(dialog, question.c_str(), "確認", BOX_YESNOCANCEL | BOX_ICON_QUESTION);
        if (answer == ANSWER_NO) keep_existing_recordings(&plan);
        else if (answer != ANSWER_YES) return;
    }
    stop_wave_output();
    g_import_outcome = ImportOutcome();
    // The worker's own copies of what it works from.
    const StudioVoice copy = *voice;
    const PcmFormat format = g_studio.format;
    const bool format_known = g_studio.format_known;
    const double threshold = g_settings.threshold;
    if (!start_worker(&g_import, dialog, [plan, copy, format, format_known, threshold, dialog] {
            import_thread(plan, copy, format, format_known, threshold, dialog);
        })) {
        message_box(dialog, "取り込みを始められませんでした。", "エラー", BOX_OK | BOX_ICON_ERROR);
        return;
    }
    g_import.total = int64_t(plan.items.size());
    g_studio.mode = STUDIO_IMPORTING;
    set_item_text(dialog, STUDIO_REPORT, "");
    show_mode(dialog);
}

void studio_dialog_refresh(WindowHandle dialog)
{
    if (!worker_present(g_import)) return;
    char text[64];
    snprintf(text, sizeof text, "取り込み中 %zu / %zu", size_t(g_import.count), size_t(g_import.total));
    set_item_text(dialog, STUDIO_PROGRESS, text);
    if (!worker_finished(g_import)) return;
    join_worker(&g_import);
    g_studio.mode = STUDIO_IDLE;
    const ImportOutcome& outcome = g_import_outcome;
    snprintf(text, sizeof text, "%zu個のファイルを取り込みました%s", outcome.written, outcome.cancelled ? "（中止）" : "");
    set_item_text(dialog, STUDIO_PROGRESS, text);
    std::string report;
    for (const std::string& line : outcome.report) report += line + "\r\n";
    show_edit_text(dialog, STUDIO_REPORT, report.c_str());
    show_mode(dialog);
    if (outcome.written > 0) recordings_written(dialog);
    const int next = next_missing_verse(g_studio.recorded, 1);
    if (next >= 0) choose_verse(dialog, next);
}

static void close_studio(WindowHandle dialog)
{
    if (g_studio.mode == STUDIO_IMPORTING) return;  // 中止 first: the import ends by itself
    if (g_studio.mode == STUDIO_RECORDING) wave_input_stop();
    stop_wave_output();
    set_reading_hold(HOLD_STUDIO, false);
    // The reading reads the recordings written here, not clips prepared from the ones before.
    if (g_studio.active_changed) recordings_changed();
    g_studio = Studio();
    end_dialog(dialog, 0);
}

void studio_dialog_command(WindowHandle dialog, int id, int notification)
{
    switch (id) {
    case STUDIO_VOICE:
        if (notification == 1 /* the selection changed */ && g_studio.mode == STUDIO_IDLE) {
            g_studio.voice = list_selection(dialog, STUDIO_VOICE);
            show_voice(dialog);
        }
        break;
    case STUDIO_VERSES:
        if (notification == 1 && g_studio.mode == STUDIO_IDLE) {
            int index = list_selection(dialog, STUDIO_VERSES);
            if (index >= 0) choose_verse(dialog, index);
        }
        break;
    case STUDIO_NEW:
        if (g_studio.mode == STUDIO_IDLE) make_new_voice(dialog);
        break;
    case STUDIO_RECORD:
        if (g_studio.mode == STUDIO_IDLE && chosen_voice()) start_take(dialog);
        else if (g_studio.mode == STUDIO_RECORDING) stop_take(dialog);
        break;
    case STUDIO_PREVIEW:
        if (g_studio.mode == STUDIO_REVIEW) preview_take();
        break;
    case STUDIO_ACCEPT:
        if (g_studio.mode == STUDIO_REVIEW) accept_take(dialog);
        break;
    case STUDIO_RETRY:
        if (g_studio.mode == STUDIO_REVIEW) {
            stop_wave_output();
            clear_take(dialog);
            g_studio.mode = STUDIO_IDLE;
            show_mode(dialog);
        }
        break;
    case STUDIO_IMPORT:
        if (g_studio.mode == STUDIO_IDLE) start_import(dialog);
        else if (g_studio.mode == STUDIO_IMPORTING) g_import.cancel = true;
        break;
    case STUDIO_CLOSE:
        close_studio(dialog);
        break;
    }
}

void reset_studio()
{
    g_import.cancel = true;
    join_worker(&g_import);
    wave_input_stop();
    set_reading_hold(HOLD_STUDIO, false);
    g_studio = Studio();
}
