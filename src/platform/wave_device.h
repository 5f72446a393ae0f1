// The wave output device and its capabilities.
#pragma once

#include <cstdint>
#include <string>

// One output device, opened in one PCM format, with a header per kind of buffer in flight. Every
// header the device finishes, or that a reset returns, comes back to the main window as an
// end-of-buffer notice carrying the header's id, in the order they were written. The chime's
// header carries a sound of its own (the memorisation timer's), never a verse.
// The beginner's headers carry the beginner's reading: the silence between an upper verse and its
// own lower verse, then that lower verse. The lead-in's carries the silence played in front of
// the first verse of a playback (for a wireless speaker that wakes on the first samples).
enum WaveHeaderId {
    KAMINOKU_HEADER = 0,
    SIMONOKU_HEADER = 1,
    CHIME_HEADER = 2,
    BEGINNER_GAP_HEADER = 3,
    BEGINNER_LOWER_HEADER = 4,
    LEAD_IN_HEADER = 5,
    WAVE_HEADER_COUNT = 6
};
// Opens the default output device; false when it cannot be opened in this format.
bool wave_device_open(int bits_per_sample, int sample_rate, int channels);
// Prepares the header for the bytes and writes it to the open device; false when the device
// refused it (no notice will come for it then).
bool wave_device_write(int header, const uint8_t* data, uint32_t length);
// Unprepares the header if it is prepared; the device stays open.
void wave_device_unprepare(int header);
// Resets the device (every written header comes back with its notice), unprepares both headers
// and closes it. Nothing happens when no device is open.
void wave_device_close();
// Whether a device is open.
bool wave_device_is_open();

// What the system reports of its default wave output (the wave mapper); the bits are those of the
// Win32 API (WAVECAPS_*, WAVE_FORMAT_*).
struct WaveOutputCaps {
    uint16_t manufacturer_id = 0;  // wMid
    uint16_t product_id = 0;       // wPid
    std::string name;              // szPname, Shift-JIS (characters without a form: "<U+XXXX>")
    uint16_t channels = 0;
    uint32_t support = 0;          // dwSupport
    uint32_t formats = 0;          // dwFormats
};
// The number of wave output devices.
int wave_output_device_count();
// Fills caps from the wave mapper; false when the system reports an error.
bool wave_output_caps(WaveOutputCaps* caps);
