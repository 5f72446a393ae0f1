// The rules of the version window (template 107): the program's name and version, and what the
// system's default wave output (the wave mapper, through which every reading plays) can do, so
// that a user with playback trouble can see it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wave_device.h"
#include "platform/window_handle.h"

enum {
    ITEM_VERSION_REPORT = 1051,  // multi-line edit: the device report
    ITEM_VERSION_LINE = 1052,    // static text: version and author
};

// The capability bits of a wave output device, with the values the system gives them
// (WAVECAPS_* of the Win32 API).
enum : uint32_t {
    WAVE_SUPPORT_PITCH = 0x0001,
    WAVE_SUPPORT_PLAYBACKRATE = 0x0002,
    WAVE_SUPPORT_VOLUME = 0x0004,
    WAVE_SUPPORT_LRVOLUME = 0x0008,
    WAVE_SUPPORT_SYNC = 0x0010,
    WAVE_SUPPORT_SAMPLEACCURATE = 0x0020,
};
// The standard formats a device plays (WAVE_FORMAT_* of the Win32 API): rate 1 = 11.025 kHz,
// 2 = 22.05 kHz, 4 = 44.1 kHz; M mono, S stereo; 08 or 16 bits.
enum : uint32_t {
    WAVE_FORMAT_BIT_1M08 = 0x0001,
    WAVE_FORMAT_BIT_1S08 = 0x0002,
    WAVE_FORMAT_BIT_1M16 = 0x0004,
    WAVE_FORMAT_BIT_1S16 = 0x0008,
    WAVE_FORMAT_BIT_2M08 = 0x0010,
    WAVE_FORMAT_BIT_2S08 = 0x0020,
    WAVE_FORMAT_BIT_2M16 = 0x0040,
    WAVE_FORMAT_BIT_2S16 = 0x0080,
    WAVE_FORMAT_BIT_4M08 = 0x0100,
    WAVE_FORMAT_BIT_4S08 = 0x0200,
    WAVE_FORMAT_BIT_4M16 = 0x0400,
    WAVE_FORMAT_BIT_4S16 = 0x0800,
};

// The version line: "[バージョン]: 1.06 [作者]: 北條 灯".
std::string version_line();
// The device report (Shift-JIS, CR LF) for the number of output devices and the wave mapper's
// capabilities; caps null when the system reported an error reading them, which ends the report
// after the device count.
std::string device_report(int device_count, const WaveOutputCaps* caps);

// Fills the window when it opens: the version line and the device report.
void version_dialog_init(WindowHandle window);
// A command of the window: 1 (the close button, Enter) or 2 (Esc, the close box) ends it.
void version_dialog_command(WindowHandle window, int id, int notification);
