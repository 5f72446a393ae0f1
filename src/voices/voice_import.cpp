/*
 * Brings WAV files into a voice in two phases, so the result can be shown before a recording
 * changes. The planning phase sorts the folder's files, maps names to verses, settles duplicates
 * and writes nothing. The plan can then be counted for replacements or stripped of them. The run
 * phase takes the remaining items in verse order and puts each through reading, format check and
 * write_take. Files left out in either phase become report lines, and the voice's format is
 * carried from one file to the next.
 */
#include "voices/voice_import.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/take.h"
#include "audio/take_wav.h"
#include "base/device_names.h"
#include "platform/files.h"

// Works on the last nine bytes alone: "reader_001_2.wav" gives card 1 and half 2, so index 1 * 2 +
// 1 = 3; "100_2.wav" gives 201, the last index.
int import_file_verse(const std::string& name)
{
    // "NNN_H.wav" is nine characters of ASCII at the name's end; what stands before is the prefix.
    if (name.size() < 9) return -1;
    const std::string end = name.substr(name.size() - 9);
    std::string extension = end.substr(5);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension != ".wav" || end[3] != '_' || (end[4] != '1' && end[4] != '2')) return -1;
    for (int i = 0; i < 3; ++i)
        if (!std::isdigit((unsigned char)end[size_t(i)])) return -1;
    // The first digit must start a character: a lead byte before it would make it a trail byte
    // (none is a digit, but a name without an exact Shift-JIS form is refused before this).
    const int card = (end[0] - '0') * 100 + (end[1] - '0') * 10 + (end[2] - '0');
    // Three digits reach 999, and card 101 would already give index 202, past the end of the
    // tables sized by STUDIO_VERSE_COUNT.
    if (card > 100) return -1;
    return studio_verse_index(card, end[4] - '0');
}

bool plan_import(const std::string& folder, const StudioVoice& voice, ImportPlan* plan)
{
    *plan = ImportPlan();
    plan->folder = folder;
    std::vector<FolderEntry> entries;
    // On failure the plan holds the folder but no items or report lines, since it was reset above.
    if (!list_folder(folder.c_str(), &entries)) return false;
    // By name, so that a report and the file that wins a verse do not depend on the file system.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    // For each verse, the position in plan->items of the file that won it, or -1. The positions
    // hold while items is only appended to, so the sort by verse has to wait until this loop is
    // over.
    std::vector<int> taken(STUDIO_VERSE_COUNT, -1);
    for (const FolderEntry& entry : entries) {
        if (entry.is_folder) continue;
        if (!entry.exact) {
            plan->report.push_back("[" + entry.name + "] 名前に使えない文字があるので読めません");
            continue;
        }
        // Windows opens the device for such a name, not the file, which then reads as nothing.
        if (windows_device_name(entry.name)) {
            plan->report.push_back("[" + entry.name + "] 名前がWindowsの機器の名前なので使えません");
            continue;
        }
        const int verse = import_file_verse(entry.name);
        if (verse < 0) {
            plan->report.push_back("[" + entry.name + "] どの句のファイルか名前からわかりません");
            continue;
        }
        // The first name in byte order wins: "001_1.wav" beats "a_001_1.wav", because '0' sorts
        // before 'a'.
        if (taken[size_t(verse)] >= 0) {
            plan->report.push_back("[" + entry.name + "] " + studio_verse_label(verse) + " は ["
                                   + plan->items[size_t(taken[size_t(verse)])].file + "] を使います");
            continue;
        }
        taken[size_t(verse)] = int(plan->items.size());
        plan->items.push_back({entry.name, verse, path_exists(studio_clip_path(voice, verse).c_str())});
    }
    std::stable_sort(plan->items.begin(), plan->items.end(),
                     [](const ImportItem& a, const ImportItem& b) { return a.verse < b.verse; });
    return true;
}

size_t import_replacements(const ImportPlan& plan)
{
    return size_t(std::count_if(plan.items.begin(), plan.items.end(), [](const ImportItem& i) { return i.replaces; }));
}

// Must run before run_import, which copies the report at its start. Afterwards import_replacements
// gives 0 for the plan.
void keep_existing_recordings(ImportPlan* plan)
{
    std::vector<ImportItem> kept;
    for (const ImportItem& item : plan->items) {
        if (item.replaces) plan->report.push_back("[" + item.file + "] " + studio_verse_label(item.verse) + " の今の録音を残しました");
        else kept.push_back(item);
    }
    plan->items = kept;
}

std::string import_report_line(const std::string& file, ImportResult result)
{
    const char* why = "";
    switch (result) {
    case IMPORT_WRITTEN: return "";
    case IMPORT_UNREADABLE: why = "読めません"; break;
    case IMPORT_NOT_WAV: why = "WAVファイルではないか、途中で切れています"; break;
    case IMPORT_NOT_PCM16: why = "16ビットPCMのWAVファイルではありません"; break;
    case IMPORT_OTHER_FORMAT: why = "ほかの録音とサンプリング周波数かチャンネル数が違います"; break;
    case IMPORT_TOO_LONG: why = "60秒より長いので取り込めません"; break;
    case IMPORT_SILENT: why = "音が入っていません"; break;
    case IMPORT_NOT_WRITTEN: why = "録音を書き込めませんでした"; break;
    }
    return "[" + file + "] " + why;
}

// format and format_known change only after a successful write, so a silent or failed first file
// does not fix the voice's format for the files after it.
ImportResult import_file(const ImportPlan& plan, const ImportItem& item, const StudioVoice& voice,
                         PcmFormat* format, bool* format_known, double threshold)
{
    PcmFormat read;
    std::vector<int16_t> samples;
    switch (read_take_wav((plan.folder + "\\" + item.file).c_str(), &read, &samples)) {
    case TAKE_WAV_OK: break;
    case TAKE_WAV_UNREADABLE: return IMPORT_UNREADABLE;
    case TAKE_WAV_NOT_WAV: return IMPORT_NOT_WAV;
    case TAKE_WAV_NOT_PCM16: return IMPORT_NOT_PCM16;
    case TAKE_WAV_TOO_LONG: return IMPORT_TOO_LONG;
    case TAKE_WAV_EMPTY: return IMPORT_SILENT;
    }
    // Checked before write_take, which would replace the old recording.
    if (*format_known && (read.sample_rate != format->sample_rate || read.channels != format->channels))
        return IMPORT_OTHER_FORMAT;
    // A frame is one sample per channel: 88200 samples in stereo are 44100 frames.
    const size_t frames = samples.size() / size_t(read.channels);
    switch (write_take(voice, item.verse, read, samples.data(), frames, threshold)) {
    case TAKE_WRITTEN: break;
    case TAKE_SILENT: return IMPORT_SILENT;
    case TAKE_NOT_ENCODED: return IMPORT_NOT_PCM16;
    case TAKE_NOT_WRITTEN: return IMPORT_NOT_WRITTEN;
    }
    // The voice's format is set by its first recording, whichever way it came.
    *format = read;
    *format_known = true;
    return IMPORT_WRITTEN;
}

ImportOutcome run_import(const ImportPlan& plan, const StudioVoice& voice, PcmFormat format, bool format_known,
                         double threshold, const std::atomic<bool>& cancel,
                         const std::function<void(size_t done, size_t total)>& progress)
{
    ImportOutcome outcome;
    outcome.report = plan.report;
    for (size_t i = 0; i < plan.items.size(); ++i) {
        // A file already begun is finished, and recordings written before the cancel stay. A
        // cancel set during the last file leaves cancelled false, as nothing was skipped.
        if (cancel.load()) {
            outcome.cancelled = true;
            break;
        }
        const ImportItem& item = plan.items[i];
        ImportResult result = import_file(plan, item, voice, &format, &format_known, threshold);
        if (result == IMPORT_WRITTEN) ++outcome.written;
        else outcome.report.push_back(import_report_line(item.file, result));
        // Failed files count as done too, so done reaches total unless the run is cancelled.
        progress(i + 1, plan.items.size());
    }
    return outcome;
}
