/* press_reference.exe: the least a Windows program can do to sound on a click, the yardstick
 * of scripts/bench-program.sh. One window with one button that fills it; a click opens the wave
 * mapper (44.1 kHz, 16-bit, mono, the format of the benchmark's voice) and writes a buffer of
 * 4 s of sound prepared at the start; nothing else. The device is closed when the buffer has
 * played, so that the next click opens it afresh, as the program does at every press. */
#include <windows.h>

#include <math.h>
#include <mmsystem.h>
#include <stdint.h>

#define RATE 44100
#define SECONDS 4
#define BUTTON_ID 100

static int16_t g_samples[RATE * SECONDS];
static WAVEHDR g_header;
static HWAVEOUT g_device;

static void play(HWND window)
{
    if (g_device) return;
    WAVEFORMATEX format = {0};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = RATE;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = RATE * 2;
    if (waveOutOpen(&g_device, WAVE_MAPPER, &format, (DWORD_PTR)window, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
        g_device = NULL;
        return;
    }
    g_header.lpData = (LPSTR)g_samples;
    g_header.dwBufferLength = sizeof g_samples;
    g_header.dwFlags = 0;
    waveOutPrepareHeader(g_device, &g_header, sizeof g_header);
    waveOutWrite(g_device, &g_header, sizeof g_header);
}

static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == BUTTON_ID && HIWORD(wparam) == BN_CLICKED) play(window);
        return 0;
    case MM_WOM_DONE:
        waveOutUnprepareHeader(g_device, &g_header, sizeof g_header);
        waveOutClose(g_device);
        g_device = NULL;
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show)
{
    (void)previous;
    (void)command_line;
    for (int i = 0; i < RATE * SECONDS; i++) g_samples[i] = (int16_t)(8000 * sin(2 * M_PI * 440.0 * i / RATE));
    WNDCLASSW window_class = {0};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"press_reference";
    RegisterClassW(&window_class);
    HWND window = CreateWindowW(L"press_reference", L"press reference", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 320, 200, NULL, NULL, instance, NULL);
    RECT client;
    GetClientRect(window, &client);
    CreateWindowW(L"BUTTON", L"play", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, client.right, client.bottom,
                  window, (HMENU)(INT_PTR)BUTTON_ID, instance, NULL);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
