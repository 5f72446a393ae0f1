// The DPI of the monitor a window is on.
#pragma once

#include <windows.h>

// The window's DPI (GetDpiForWindow, Windows 10 1607 and later); on an older system the screen's
// (LOGPIXELSY), which is then the same for every monitor.
int window_dpi(HWND window);
