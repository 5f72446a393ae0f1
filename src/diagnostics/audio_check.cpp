// The audio check: every clip a reading needs must exist, decode into a valid WAV file and share
// one PCM format with the others. Runs on the window's thread; the window shows each text as it
// changes, so the progress is visible without a worker.
#include "diagnostics/audio_check.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/clip_analysis.h"
#include "audio/ogg_decoder.h"
#include "audio/pcm.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "diagnostics/report_text.h"
#include "platform/files.h"

// The format a file of the run differs in from the first one read, or null.
static const char* differing_property(const PcmFormat& reference, const PcmFormat& format)
{
    if (format.bits_per_sample != reference.bits_per_sample) return "分解能";
    if (format.sample_rate != reference.sample_rate) return "サンプルレート";
    if (format.channels != reference.channels) return "チャンネル数";
    return nullptr;
}

AudioCheckReport run_audio_check(int32_t yomite_index,
                                 const std::function<void(AudioCheckText, const std::string&)>& show)
{
    // The voice under check, with its own prefix, since voices may name their files differently;
    // without a prelude file every clip is reported under the active voice's prefix. The reading's
    // voice stays the active one throughout.
    Voice voice = current_voice();
    bool known = yomite_index >= 0 && (size_t)yomite_index < g_yomite_names.size();
    voice.name = known ? g_yomite_names[(size_t)yomite_index] : "";
    std::string prefix;
    if (find_clip_prefix(voice.name.c_str(), &prefix) == PRELUDE_FOUND) voice.prefix = prefix;

    AudioCheckReport report;
    report.info = "-- 音声ファイル情報 --\r\n";
    report.result = "-- 結果 --\r\n";
    show(CHECK_INFO_TEXT, report.info);
    show(CHECK_RESULT_TEXT, report.result);

    bool have_reference = false;
    PcmFormat reference;
    // The prelude's lower verse, then both halves of every card (the prelude's upper verse is
    // optional and not checked).
    std::vector<uint8_t> decoded;  // each recording in turn
    for (int32_t card = 0; card <= 100; card++) {
        for (int kaminoku = card == 0 ? 0 : 1; kaminoku >= 0; kaminoku--) {
            char path[PATH_SIZE];
            bool fits = voice_clip_path(voice, card, kaminoku, path);
            std::string name = fits ? std::string(path) : voice_clip_path_text(voice, card, kaminoku);
            if (!fits || !path_exists(path)) {
                report.result += "エラー!! [ " + name + " ] が見つかりません\r\n";
                report.errors++;
                show(CHECK_RESULT_TEXT, report.result);
                continue;
            }

            // Decoded into memory: nothing is written into the program's folder.
            double head = 0, tail = 0, total = 0;
            PcmFormat format;
            int read = decode_ogg_memory(path, &format, &decoded) &&
                       measure_pcm(format, decoded, g_settings.threshold, &head, &tail, &total, nullptr, nullptr, nullptr);
            if (!read) {
                report.result += "エラー!! [ " + name + " ] は不正な音声ファイルです。\r\n";
                report.errors++;
                show(CHECK_RESULT_TEXT, report.result);
                continue;
            }

            std::string entry = "[ " + name + " ] \r\n  ";
            append_number(entry, "%d bit, ", (int)format.bits_per_sample);
            append_number(entry, "%d Hz, ", (int)format.sample_rate);
            if (format.channels == 1) {
                entry += " MONO";
            } else if (format.channels == 2) {
                entry += " STEREO";
            } else {
                append_number(entry, " %d ch", (int)format.channels);
            }
            entry += " -> ";
            append_number(entry, "HEAD = %.3f, ", head);
            append_number(entry, "TAIL = %.3f, ", total - tail);
            entry += "\r\n";
            report.info += entry;
            show(CHECK_INFO_TEXT, report.info);

            // The first file read sets the format all others must share; it never changes.
            if (!have_reference) {
                reference = format;
                have_reference = true;
            } else if (const char* property = differing_property(reference, format)) {
                report.result += "エラー!! [ " + name + " ] の " + property + " が他のファイルと異なります。\r\n";
                report.errors++;
                show(CHECK_RESULT_TEXT, report.result);
            }
        }
    }

    report.result += "完了しました。\r\n";
    report.result += report.errors > 0 ? "エラー発見!! 修正して下さい。\r\n" : "エラーはありませんでした。\r\n";
    show(CHECK_RESULT_TEXT, report.result);
    return report;
}
