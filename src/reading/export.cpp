// The export renders whole games into WAV files, one file per step of a match reading, exactly as
// the live reading prepares and plays them: the lower verse of the card just read, the pause, the
// upper verse of the next card, with silence before and after. Each game is a fresh shuffle of
// the active set; the last file of a game also holds the steps beyond the 99th (a set of all 100
// cards) and the lower verse of the last card.
//
// It runs on the export worker while the export dialog is modal: the worker alone uses the
// reading's clips and the reading order meanwhile.
#include "reading/export.h"

#include <cinttypes>

#include "audio/ogg_decoder.h"
#include "audio/wav_file.h"
#include "base/current_voice.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "reading/reading_clips.h"
#include "reading/restart_reading.h"
#include "reading/sequencer.h"

std::atomic<int> g_export_cancel{0};
ExportSettings g_export_settings;
WindowHandle g_export_dialog = nullptr;
void (*g_export_progress_hook)(int64_t counter) = nullptr;

enum { MAX_FILES_PER_GAME = 99, FINAL_GAP_MS = 2000 };

bool write_clip_range(FILE* file, ClipHalf half)
{
    const ClipBuffer& buffer = half == KAMINOKU ? g_live_pair.kaminoku : g_live_pair.simonoku;
    if (!buffer.data) return false;
    // A start beyond the length marks a clip without any loud frame; the wave output plays such
    // a buffer from its first byte, and so does the export.
    int32_t from = buffer.length >= buffer.start ? buffer.start : 0;
    if (buffer.length <= from) return true;
    size_t count = size_t(buffer.length - from);
    return fwrite(buffer.data + from, 1, count, file) == count;
}

// The format of every exported file: that of the prelude's lower verse, decoded once (into
// nothing). false when it cannot be decoded or holds no sample.
static bool probe_format(PcmFormat* format)
{
    char ogg[PATH_SIZE];
    if (!clip_path(0, 0, ogg)) return false;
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

// Shows the number of the file being written in the export dialog's title.
static void show_progress(int64_t counter, int64_t total)
{
    if (g_export_dialog) {
        // 64 bits: the product of a game count typed into the dialog and 99 files may pass 2^31.
        char title[64];
        snprintf(title, sizeof title, "出力中...%" PRId64 "/%" PRId64, counter, total);
        set_window_text(g_export_dialog, title);
    }
    if (g_export_progress_hook) g_export_progress_hook(counter);
}

// Prepares one step (lower verse of one position, upper verse of the next) and writes its
// playable bytes; false when a clip could not be prepared or a write failed. Frees both buffers.
static bool write_step(FILE* file, int32_t simonoku_position)
{
    prepare_pair(simonoku_position, simonoku_position + 1);
    bool ok = write_clip_range(file, SIMONOKU) && write_clip_range(file, KAMINOKU);
    free_clip_buffers(g_live_pair);
    return ok;
}

// Writes what follows the last regular step of a game: the steps beyond the last file number,
// then the lower verse of the last card. false on failure; frees both buffers.
static bool write_game_end(FILE* file, int32_t files, const PcmFormat& format)
{
    for (int32_t q = files; q < g_in_set_count; q++) {
        write_silence(file, FINAL_GAP_MS, format);
        if (!write_step(file, q)) return false;
    }
    write_silence(file, FINAL_GAP_MS, format);
    // Released first, the upper verse no longer shortens the pause: the last lower verse ends
    // with the full MA_SIMONOKU.
    prepare_pair(g_in_set_count, -1);
    bool ok = write_clip_range(file, SIMONOKU);
    free_clip_buffers(g_live_pair);
    return ok;
}

// Writes file k of the `files` of a game into the folder; false on failure. A file that could
// not be written whole is closed and deleted, so that no WAV file with wrong sizes remains.
static bool write_reading_file(const char* folder, int32_t k, int32_t files, const PcmFormat& format)
{
    char path[PATH_SIZE];
    if (!format_path(path, "%s\\yomi_%03d.wav", folder, k)) return false;
    FILE* file = open_file(path, "wb");
    if (!file) return false;
    WavSizeFields fields;
    bool ok = write_wav_header(file, format, &fields);
    if (ok) {
        write_silence(file, g_export_settings.pause_before, format);
        ok = write_step(file, k - 1) && (k < files || write_game_end(file, files, format));
    }
    if (ok) {
        write_silence(file, g_export_settings.pause_after, format);
        ok = finish_wav_file(file, fields);
    } else {
        fclose(file);
    }
    if (!ok) delete_file(path);
    return ok;
}

// The export itself; export_readings wraps it to mark the export as running.
static int export_games()
{
    PcmFormat format;
    if (!probe_format(&format)) return 0;
    // Pauses so long that no WAV file could hold them (its sizes have 32 bits) would only fill
    // the disk before the first file failed.
    int64_t pauses = silence_length(g_export_settings.pause_before, format) +
                     silence_length(g_export_settings.pause_after, format);
    if (pauses > int64_t(UINT32_MAX) - 36) return 0;
    g_export_cancel = 0;
    int32_t files = g_in_set_count < MAX_FILES_PER_GAME ? g_in_set_count : MAX_FILES_PER_GAME;
    int32_t games = g_export_settings.games;
    if (games <= 0) return 1;
    int64_t counter = 0, total = int64_t(files) * games;
    for (int32_t game = 0; game < games; game++) {
        restart_reading();
        char folder[PATH_SIZE];
        if (!format_path(folder, "%s\\%s_%03d", g_export_settings.output_folder, g_export_settings.subfolder, game))
            return 0;
        // An existing folder is simply used; a folder that cannot be made fails at its first file.
        make_folder(folder);
        if (files <= 0) continue;
        counter++;
        if (g_export_cancel == 1) return 0;
        for (int32_t k = 1; k <= files; k++) {
            show_progress(counter, total);
            if (!write_reading_file(folder, k, files, format)) return 0;
            if (k == files) break;
            // A stop takes effect between files: the file just finished stays.
            counter++;
            if (g_export_cancel == 1) return 0;
        }
    }
    return 1;
}

int export_readings()
{
    g_export_running = true;
    int result = export_games();
    // Also drops the pair the last reading left prepared, when the export ends before its
    // first clip: whatever happens, the reading after an export prepares its clips anew.
    free_clip_buffers(g_live_pair);
    g_export_running = false;
    return result;
}
