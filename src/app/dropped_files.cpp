/*
 * Turns a drop into one CRLF text, built file by file in a single string, and hands it to one
 * message box.
 */
#include "app/dropped_files.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/clip_analysis.h"
#include "base/settings.h"
#include "platform/message_box.h"
#include "platform/window.h"

static std::string channel_text(int32_t channels)
{
    if (channels == 1) return "MONO";
    if (channels == 2) return "STEREO";
    // Room for the longest int, 11 characters with its sign, plus " ch" and the terminator; 6
    // channels give "6 ch".
    char text[32];
    snprintf(text, sizeof text, "%d ch", (int)channels);
    return text;
}

std::string dropped_file_report(const std::vector<DroppedFile>& paths)
{
    std::string report;
    size_t shown = paths.size() < (size_t)DROPPED_FILES_SHOWN ? paths.size() : (size_t)DROPPED_FILES_SHOWN;
    for (size_t i = 0; i < shown; i++) {
        report += "[ " + paths[i].path + " ]\r\n";
        if (!paths[i].exact) {
            report += "<< ファイル名に扱えない文字が含まれているため、読めません >>\r\n";
            continue;
        }
        double head = 0, tail = 0, total = 0;
        int32_t channels = 0, rate = 0, bits = 0;
        if (!read_wav_file(paths[i].path.c_str(), g_settings.threshold, &head, &tail, &total, &channels, &rate, &bits)) continue;
        char line[256];
        // tail is a position counted from the clip's start, so the closing silence is total -
        // tail: 3.2 and 2.5 give 0.700.
        snprintf(line, sizeof line, "<< %d bit, %d Hz, %s >> HEAD = %.3f sec , TAIL = %.3f sec\r\n", (int)bits,
                 (int)rate, channel_text(channels).c_str(), head, total - tail);
        report += line;
    }
    // True only when the limit cut the list: 32 files show 30 and count 2.
    if (paths.size() > shown) {
        char line[64];
        snprintf(line, sizeof line, "ほか %d 個のファイル\r\n", (int)(paths.size() - shown));
        report += line;
    }
    return report;
}

void report_dropped_files(const std::vector<DroppedFile>& paths)
{
    // The temporary string lives until the call returns, so its pointer stays valid throughout.
    message_box(main_window(), dropped_file_report(paths).c_str(), "んぺ", BOX_OK);
}
