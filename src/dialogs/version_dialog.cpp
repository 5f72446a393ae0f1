// The version window: a fixed name line from the template, the version line and the device
// report, all made once when the window opens.
#include "dialogs/version_dialog.h"

#include <cstdio>

#include "base/version.h"
#include "platform/controls.h"
#include "platform/wave_device.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// The capability texts in the order the report lists them, which is not the order of the bits.
struct BitText {
    // Tested with & against a device's capability word, so each entry should hold a single bit.
    uint32_t bit;
    // Carries its own separator or line ending, since the loops in device_report append it
    // unchanged.
    const char* text;
};
static const BitText SUPPORT_TEXTS[] = {
    {WAVE_SUPPORT_VOLUME, "VOLUME, "},
    {WAVE_SUPPORT_LRVOLUME, "LRVOLUME, "},
    {WAVE_SUPPORT_PITCH, "PITCH, "},
    {WAVE_SUPPORT_PLAYBACKRATE, "PLAYBACKRATE, "},
    {WAVE_SUPPORT_SYNC, "SYNC, "},
    {WAVE_SUPPORT_SAMPLEACCURATE, "SAMPLEACCURATE, "},
};
// The format lines by rate, and within a rate mono before stereo, 8 before 16 bits.
static const BitText FORMAT_TEXTS[] = {
    {WAVE_FORMAT_BIT_1M08, "  11.025 kHz, mono, 8-bit\r\n"},
    {WAVE_FORMAT_BIT_1M16, "  11.025 kHz, mono, 16-bit\r\n"},
    {WAVE_FORMAT_BIT_1S08, "  11.025 kHz, stereo, 8-bit\r\n"},
    {WAVE_FORMAT_BIT_1S16, "  11.025 kHz, stereo, 16-bit\r\n"},
    {WAVE_FORMAT_BIT_2M08, "  22.05 kHz, mono, 8-bit\r\n"},
    {WAVE_FORMAT_BIT_2M16, "  22.05 kHz, mono, 16-bit\r\n"},
    {WAVE_FORMAT_BIT_2S08, "  22.05 kHz, stereo, 8-bit\r\n"},
    {WAVE_FORMAT_BIT_2S16, "  22.05 kHz, stereo, 16-bit\r\n"},
    {WAVE_FORMAT_BIT_4M08, "  44.1 kHz, mono, 8-bit\r\n"},
    {WAVE_FORMAT_BIT_4M16, "  44.1 kHz, mono, 16-bit\r\n"},
    {WAVE_FORMAT_BIT_4S08, "  44.1 kHz, stereo, 8-bit\r\n"},
    {WAVE_FORMAT_BIT_4S16, "  44.1 kHz, stereo, 16-bit\r\n"},
};

std::string version_line() { return std::string("[バージョン]: ") + PROGRAM_VERSION + " [作者]: 北條 灯"; }

// Builds the report from top to bottom in one string. The device count comes first because it
// needs no capabilities, so it still appears when caps is null.
std::string device_report(int device_count, const WaveOutputCaps* caps)
{
    // Holds only short formatted numbers; the device name, whose length is not bounded here, is
    // appended straight to the string instead.
    char piece[64];
    std::string report = "-- 音声デバイス情報 --\r\n";
    snprintf(piece, sizeof piece, "%d", device_count);
    report += std::string("デバイス数: ") + piece + "\r\n";
    if (!caps) return report + "デバイス情報取得エラー\r\n";

    report += "デバイス名: " + caps->name + "\r\n";
    // The ids are padded to four hexadecimal digits, so 1 shows as 0001.
    snprintf(piece, sizeof piece, "MID: %04X, PID: %04X\r\n", (unsigned)caps->manufacturer_id,
             (unsigned)caps->product_id);
    report += piece;
    report += "チャンネル数: ";
    if (caps->channels == 1) {
        report += "MONO";
    } else if (caps->channels == 2) {
        report += "STEREO";
    } else {
        // Any count other than 1 or 2, zero included, is shown as a number: 6 gives "6 ch".
        snprintf(piece, sizeof piece, "%d ch", (int)caps->channels);
        report += piece;
    }
    report += "\r\n";
    report += "サポート: ";
    // Table order decides the output: support 0x0005 (PITCH and VOLUME) gives "VOLUME, PITCH, ",
    // with the last separator kept. With no known bit set the line ends after its label.
    for (const BitText& support : SUPPORT_TEXTS)
        if (caps->support & support.bit) report += support.text;
    report += "\r\n";
    report += "対応形式:\r\n";
    // Formats 0x0006 lists 11.025 kHz mono 16-bit before stereo 8-bit, although the stereo bit is
    // the lower one.
    for (const BitText& format : FORMAT_TEXTS)
        if (caps->formats & format.bit) report += format.text;
    return report;
}

void version_dialog_init(WindowHandle window)
{
    set_item_text(window, ITEM_VERSION_LINE, version_line().c_str());
    int count = wave_output_device_count();
    WaveOutputCaps caps;
    // The result decides whether caps is passed on; after a failed read the report gets null and
    // never looks at the structure.
    bool read = wave_output_caps(&caps);
    set_item_text(window, ITEM_VERSION_REPORT, device_report(count, read ? &caps : nullptr).c_str());
}

void version_dialog_command(WindowHandle window, int id, int)
{
    // The id also becomes the window's result; other controls' commands are ignored.
    if (id == 1 || id == 2) end_dialog(window, id);
}
