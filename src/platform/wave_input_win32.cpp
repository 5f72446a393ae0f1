// The wave input on Windows: waveIn on the default device, polled from the studio's timer.
//
// Sixteen buffers of a tenth of a second each are queued to the device; every poll takes the
// buffers it has filled, in the order they were queued, and queues them again at the back. So
// the device always has a second and a half to fill before a sample would be lost, and no sample
// is taken twice: a buffer is handed back only after its bytes were copied.
#include <cstdint>
#include <vector>

#include <windows.h>

#include <mmsystem.h>

#include "platform/wave_input.h"

enum { INPUT_BUFFERS = 16, BUFFER_MS = 100 };

static HWAVEIN g_input;
static WAVEHDR g_input_headers[INPUT_BUFFERS];
static std::vector<int16_t> g_input_memory;
static int g_next_header;  // the header the device fills next

static WAVEFORMATEX input_format(int sample_rate, int channels)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = DWORD(sample_rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = WORD(2 * channels);
    format.nAvgBytesPerSec = DWORD(sample_rate) * format.nBlockAlign;
    return format;
}

bool wave_input_supports(int sample_rate, int channels)
{
    WAVEFORMATEX format = input_format(sample_rate, channels);
    return waveInOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY) == MMSYSERR_NOERROR;
}

bool wave_input_start(int sample_rate, int channels)
{
    if (g_input) return false;
    WAVEFORMATEX format = input_format(sample_rate, channels);
    HWAVEIN input = nullptr;
    if (waveInOpen(&input, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    g_input = input;
    const size_t samples = size_t(sample_rate) * size_t(channels) * BUFFER_MS / 1000;
    g_input_memory.assign(samples * INPUT_BUFFERS, 0);
    bool ok = true;
    for (int i = 0; i < INPUT_BUFFERS && ok; ++i) {
        WAVEHDR& h = g_input_headers[i];
        h = WAVEHDR{};
        h.lpData = reinterpret_cast<LPSTR>(g_input_memory.data() + samples * size_t(i));
        h.dwBufferLength = DWORD(samples * sizeof(int16_t));
        ok = waveInPrepareHeader(g_input, &h, sizeof h) == MMSYSERR_NOERROR
            && waveInAddBuffer(g_input, &h, sizeof h) == MMSYSERR_NOERROR;
    }
    g_next_header = 0;
    if (!ok || waveInStart(g_input) != MMSYSERR_NOERROR) {
        wave_input_stop();
        return false;
    }
    return true;
}

bool wave_input_take(std::vector<int16_t>* out)
{
    if (!g_input) return false;
    for (int n = 0; n < INPUT_BUFFERS; ++n) {
        WAVEHDR& h = g_input_headers[g_next_header];
        if (!(h.dwFlags & WHDR_DONE)) break;
        const int16_t* samples = reinterpret_cast<const int16_t*>(h.lpData);
        out->insert(out->end(), samples, samples + h.dwBytesRecorded / sizeof(int16_t));
        h.dwFlags &= ~DWORD(WHDR_DONE);
        h.dwBytesRecorded = 0;
        if (waveInAddBuffer(g_input, &h, sizeof h) != MMSYSERR_NOERROR) return false;
        g_next_header = (g_next_header + 1) % INPUT_BUFFERS;
    }
    return true;
}

void wave_input_stop()
{
    if (!g_input) return;
    waveInReset(g_input);  // every queued buffer comes back marked done
    for (WAVEHDR& h : g_input_headers)
        if (h.dwFlags & WHDR_PREPARED) waveInUnprepareHeader(g_input, &h, sizeof h);
    waveInClose(g_input);
    g_input = nullptr;
    g_input_memory.clear();
}
