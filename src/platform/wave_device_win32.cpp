// The wave device on Windows: waveOut on the default device, with the end of every buffer posted
// to the main window (MM_WOM_DONE, carrying the header).
#include <cstdint>

#include <windows.h>

#include <mmsystem.h>

#include "platform/wave_device.h"
#include "platform/win32_wave.h"
#include "platform/window.h"

// Plays buffers through one device handle and a fixed array of headers indexed by id. The handle
// is null while no device is open, and writing, unpreparing and closing check it first. A header's
// address serves as its identity: wave_header_id finds the id by comparing a notice's pointer with
// the array's slots, so the headers must stay where they are.
static HWAVEOUT g_device;
static WAVEHDR g_headers[WAVE_HEADER_COUNT];

int wave_header_id(const void* header)
{
    for (int id = 0; id < WAVE_HEADER_COUNT; id++)
        if (header == &g_headers[id]) return id;
    return -1;
}

bool wave_device_open(int bits_per_sample, int sample_rate, int channels)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = (WORD)channels;
    format.nSamplesPerSec = (DWORD)sample_rate;
    format.wBitsPerSample = (WORD)bits_per_sample;
    // Bytes per frame over all channels: 16 bits in stereo give 2 * 2 = 4, and at 44100 Hz the
    // next line gives 176400 bytes a second.
    format.nBlockAlign = (WORD)((WORD)(bits_per_sample / 8) * (WORD)channels);
    format.nAvgBytesPerSec = (DWORD)sample_rate * format.nBlockAlign;
    format.cbSize = 0;
    HWAVEOUT device = nullptr;
    MMRESULT result =
        waveOutOpen(&device, WAVE_MAPPER, &format, (DWORD_PTR)main_window(), 0, CALLBACK_WINDOW);
    if (result != MMSYSERR_NOERROR) return false;
    g_device = device;
    return true;
}

bool wave_device_write(int header, const uint8_t* data, uint32_t length)
{
    if (!g_device || header < 0 || header >= WAVE_HEADER_COUNT) return false;
    WAVEHDR& h = g_headers[header];
    // Clears the flags of the last use, so the header must be back from the device and unprepared
    // by now. Only the pointer to the bytes is stored: they must stay valid until the buffer comes
    // back.
    h = WAVEHDR{};
    h.lpData = (LPSTR)data;
    h.dwBufferLength = length;
    h.dwLoops = 1;
    if (waveOutPrepareHeader(g_device, &h, sizeof h) != MMSYSERR_NOERROR) return false;
    if (waveOutWrite(g_device, &h, sizeof h) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(g_device, &h, sizeof h);
        return false;
    }
    return true;
}

void wave_device_unprepare(int header)
{
    if (!g_device || header < 0 || header >= WAVE_HEADER_COUNT) return;
    WAVEHDR& h = g_headers[header];
    if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(g_device, &h, sizeof h);
}

void wave_device_close()
{
    if (!g_device) return;
    // The reset must come first: a header still queued cannot be unprepared, and the device does
    // not close while buffers are queued.
    waveOutReset(g_device);
    for (int header = 0; header < WAVE_HEADER_COUNT; header++) wave_device_unprepare(header);
    waveOutClose(g_device);
    g_device = nullptr;
}

bool wave_device_is_open() { return g_device != nullptr; }
