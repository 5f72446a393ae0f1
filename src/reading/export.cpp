// The export renders whole games into WAV files, one file per step of a match reading, exactly as
// the live reading prepares and plays them: the lower verse of the card just read, the pause, the
// upper verse of the next card, with silence before and after. Each game is a fresh shuffle of
// the active set; the last file of a game also holds the steps beyond the 99th (a set of all 100
// cards) and the lower verse of the last card.
//
// It runs on the export worker while the export dialog is modal, from a snapshot of the program
// taken as it starts and with clips of its own: the live reading's state is never touched from the
// worker. Each game's shuffle is written to yomilist.txt (with yominum.txt at its start), as a
// shuffle in the menu does, and the reading takes the last one when the export ends. A game is
// read in the order it shuffled even when yomilist.txt cannot be written (a folder the player
// cannot write): the reading then keeps that order in memory, as a shuffle in the menu does.
#include "reading/export.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/ogg_decoder.h"
#include "audio/wav_file.h"
#include "base/current_voice.h"
#include "base/main_window.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/restart_reading.h"
#include "reading/sequencer.h"
#include "reading/wave_output.h"

ExportSettings g_export_settings;
WindowHandle g_export_dialog = nullptr;

enum { MAX_FILES_PER_GAME = 99, FINAL_GAP_MS = 2000 };

ExportSnapshot take_export_snapshot()
{
    ExportSnapshot snapshot;
    snapshot.export_settings = g_export_settings;
    snapshot.settings = g_settings;
    snapshot.voice = current_voice();
    chosen_card_flags(snapshot.chosen);
    snapshot.karafuda = karafuda_setting();
    for (int kind = 0; kind < ADJUSTMENT_KINDS; kind++) snapshot.tables[kind] = g_working_tables[kind];
    snapshot.dialog = g_export_dialog;
    return snapshot;
}

bool write_clip_range(FILE* file, const ClipBuffer& buffer)
{
    if (!buffer.data) return false;
    // A start beyond the length marks a clip without any loud frame; the wave output plays such
    // a buffer from its first byte, and so does the export.
    int32_t from = buffer.length >= buffer.start ? buffer.start : 0;
    if (buffer.length <= from) return true;
    size_t count = size_t(buffer.length - from);
    return fwrite(buffer.data + from, 1, count, file) == count;
}

namespace {

// One export under way: the snapshot it works from, the game being written and its own clips.
struct ExportRun {
    const ExportSnapshot& snapshot;
    Worker* worker;                       // the progress and the stop
    std::vector<int32_t> order;           // the game's shuffle, as yomilist.txt holds it
    int32_t in_set[CARD_COUNT + 1] = {};  // the game's cards: the chosen ones and its karafuda
    int32_t count = 0;
    ClipPair pair;
    bool decode_failed = false;
    bool order_not_saved = false;  // a game's shuffle could not be written to yomilist.txt

    ExportRun(const ExportSnapshot& s, Worker* w) : snapshot(s), worker(w) {}
    ReadingSource source() const
    {
        return ReadingSource{order, in_set, snapshot.voice, snapshot.settings, snapshot.tables};
    }
};

}  // namespace

// The format of every exported file: that of the prelude's lower verse, decoded once (into
// nothing). false when it cannot be decoded or holds no sample.
static bool probe_format(const Voice& voice, PcmFormat* format)
{
    char ogg[PATH_SIZE];
    if (!voice_clip_path(voice, 0, 0, ogg)) return false;
    size_t frames = 0;
    PcmSink sink;
    sink.begin = [&](const PcmFormat& decoded) {
        *format = decoded;
        return true;
    };
    sink.block = [&](const int16_t*, size_t count) {
        frames += count;
        return true;
    };
    return decode_ogg_pcm(ogg, sink) == 1 && frames > 0;
}

// A new game, as a shuffle in the menu makes it: a fresh order, written to yomilist.txt when it
// can be, its position 0 written to yominum.txt, and the game's cards: the chosen ones and the
// karafuda the new order brings. The game is read in its own shuffle whether or not the file took
// it: the shuffle in memory is the one the files of this game must follow.
static void start_game(ExportRun& run)
{
    std::string shuffle = shuffled_order_file();
    if (!write_user_file(g_app_paths.order_path, shuffle)) run.order_not_saved = true;
    run.order = order_of_file(shuffle);
    write_position_file(0);
    for (int32_t card = 0; card <= CARD_COUNT; card++) run.in_set[card] = run.snapshot.chosen[card];
    run.count = 0;
    for (int32_t card = 1; card <= CARD_COUNT; card++) run.count += run.in_set[card] ? 1 : 0;
    run.count += add_karafuda(run.order, run.snapshot.karafuda, run.snapshot.settings.karafuda_tomofuda == 1, run.in_set,
                              nullptr);
}

// Counts the file being written and shows its number in the export dialog's title: set at once on
// the window's thread (an export run there at once), asked of the window's thread from the worker.
// A file is written in a few milliseconds: the worker posts no notice while one waits.
static void show_progress(const ExportRun& run, int64_t counter, int64_t total)
{
    run.worker->total = total;
    count_done(run.worker, counter);
    if (!run.snapshot.dialog) return;
    if (on_window_thread())
        show_export_progress(run.snapshot.dialog, run.worker);
    else
        post_progress(run.worker, run.snapshot.dialog);
}

void show_export_progress(WindowHandle dialog, Worker* worker)
{
    progress_shown(worker);
    int64_t counter = worker->count, total = worker->total;
    if (counter <= 0) return;
    // 64 bits: the product of a game count typed into the dialog and 99 files may pass 2^31.
    char title[64];
    snprintf(title, sizeof title, "出力中...%" PRId64 "/%" PRId64, counter, total);
    set_window_text(dialog, title);
}

// Prepares the export's pair of a step (the lower verse of one position, the upper verse of
// another, or none at -1); a recording that could not be decoded is noted for the player.
static void prepare_step(ExportRun& run, int32_t simonoku_position, int32_t kaminoku_position)
{
    ReadingSource source = run.source();
    // The kaminoku first: the simonoku's pause is shortened by the kaminoku's lead.
    if (prepare_clip(run.pair, source, kaminoku_position, KAMINOKU) == CLIP_DECODE_FAILED) run.decode_failed = true;
    if (prepare_clip(run.pair, source, simonoku_position, SIMONOKU) == CLIP_DECODE_FAILED) run.decode_failed = true;
}

// Prepares one step (lower verse of one position, upper verse of the next) and writes its
// playable bytes; false when a clip could not be prepared or a write failed. Frees both buffers.
static bool write_step(ExportRun& run, FILE* file, int32_t simonoku_position)
{
    prepare_step(run, simonoku_position, simonoku_position + 1);
    bool ok = write_clip_range(file, run.pair.simonoku) && write_clip_range(file, run.pair.kaminoku);
    free_clip_buffers(run.pair);
    return ok;
}

// Writes what follows the last regular step of a game: the steps beyond the last file number,
// then the lower verse of the last card. false on failure; frees both buffers.
static bool write_game_end(ExportRun& run, FILE* file, int32_t files, const PcmFormat& format)
{
    for (int32_t q = files; q < run.count; q++) {
        write_silence(file, FINAL_GAP_MS, format);
        if (!write_step(run, file, q)) return false;
    }
    write_silence(file, FINAL_GAP_MS, format);
    // Released first, the upper verse no longer shortens the pause: the last lower verse ends
    // with the full MA_SIMONOKU.
    prepare_step(run, run.count, -1);
    bool ok = write_clip_range(file, run.pair.simonoku);
    free_clip_buffers(run.pair);
    return ok;
}

// Writes file k of the `files` of a game into the folder; false on failure. A file that could
// not be written whole is closed and deleted, so that no WAV file with wrong sizes remains.
static bool write_reading_file(ExportRun& run, const char* folder, int32_t k, int32_t files, const PcmFormat& format)
{
    const ExportSettings& settings = run.snapshot.export_settings;
    char path[PATH_SIZE];
    if (!format_path(path, "%s\\yomi_%03d.wav", folder, k)) return false;
    FILE* file = open_file(path, "wb");
    if (!file) return false;
    WavSizeFields fields;
    bool ok = write_wav_header(file, format, &fields);
    if (ok) {
        write_silence(file, settings.pause_before, format);
        ok = write_step(run, file, k - 1) && (k < files || write_game_end(run, file, files, format));
    }
    if (ok) {
        write_silence(file, settings.pause_after, format);
        ok = finish_wav_file(file, fields);
    } else {
        fclose(file);
    }
    if (!ok) delete_file(path);
    return ok;
}

// The games themselves.
static int export_games(ExportRun& run)
{
    const ExportSettings& settings = run.snapshot.export_settings;
    PcmFormat format;
    if (!probe_format(run.snapshot.voice, &format)) return 0;
    // Pauses so long that no WAV file could hold them (its sizes have 32 bits) would only fill
    // the disk before the first file failed.
    int64_t pauses = silence_length(settings.pause_before, format) + silence_length(settings.pause_after, format);
    if (pauses > int64_t(UINT32_MAX) - 36) return 0;
    int32_t games = settings.games;
    if (games <= 0) return 1;
    int64_t counter = 0, total = 0;
    for (int32_t game = 0; game < games; game++) {
        // The folder's name first: a name too long fails before the game is shuffled.
        char folder[PATH_SIZE];
        if (!format_path(folder, "%s\\%s_%03d", settings.output_folder, settings.subfolder, game)) return 0;
        start_game(run);
        int32_t files = run.count < MAX_FILES_PER_GAME ? run.count : MAX_FILES_PER_GAME;
        // Every game holds as many cards: the chosen ones and as many karafuda.
        if (game == 0) total = int64_t(files) * games;
        // An existing folder is simply used; a folder that cannot be made fails at its first file.
        make_folder(folder);
        if (files <= 0) continue;
        counter++;
        if (run.worker->cancel) return 0;
        for (int32_t k = 1; k <= files; k++) {
            show_progress(run, counter, total);
            if (!write_reading_file(run, folder, k, files, format)) return 0;
            if (k == files) break;
            // A stop takes effect between files: the file just finished stays.
            counter++;
            if (run.worker->cancel) return 0;
        }
    }
    return 1;
}

ExportOutcome run_export(const ExportSnapshot& snapshot, Worker* worker)
{
    ExportRun run(snapshot, worker);
    ExportOutcome outcome;
    outcome.result = export_games(run);
    outcome.decode_failed = run.decode_failed;
    outcome.order = run.order;
    outcome.order_not_saved = run.order_not_saved;
    return outcome;
}

void finish_export(const ExportOutcome& outcome)
{
    // An export that failed before its first game (a prelude that cannot be decoded, pauses too
    // long for any file) shuffled nothing: the game being read goes on where it was.
    if (!outcome.order.empty()) {
        // The reading takes the order of the last game, from its start, as after a shuffle; its
        // own clips were of the old order.
        free_clip_buffers(g_live_pair);
        stop_wave_output();
        g_reading_position = 0;
        clear_random_draws();
        set_read_button_text("詠む");
        use_order(outcome.order);
        save_position(0);
        // Once for the whole export, not once a game.
        if (outcome.order_not_saved) message_box(main_window(), ORDER_NOT_SAVED, "エラー", BOX_OK);
    }
    if (outcome.decode_failed) report_decode_failure();
    // The first step of the new game is ready before the players press.
    next_step_changed();
}

int export_readings()
{
    set_reading_hold(HOLD_EXPORT, true);
    Worker here;  // the run's record, on this thread
    ExportOutcome outcome = run_export(take_export_snapshot(), &here);
    set_reading_hold(HOLD_EXPORT, false);
    finish_export(outcome);
    return outcome.result;
}
