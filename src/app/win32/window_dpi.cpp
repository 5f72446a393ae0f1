// The DPI of a window's monitor. GetDpiForWindow is looked up at run time, so that the program
// still starts on a system without it.
#include "app/win32/window_dpi.h"

typedef UINT(WINAPI* GetDpiForWindowCall)(HWND);

// GetDpiForWindow of user32, or null; looked up once.
static GetDpiForWindowCall dpi_for_window()
{
    static GetDpiForWindowCall call =
        (GetDpiForWindowCall)(void*)GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    return call;
}

int window_dpi(HWND window)
{
    if (GetDpiForWindowCall call = dpi_for_window()) {
        UINT dpi = call(window);
        if (dpi) return (int)dpi;
    }
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}
