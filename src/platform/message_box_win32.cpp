// Message boxes of the Windows program: the Shift-JIS texts are shown through MessageBoxW, so
// that they read right on a Windows of any locale.
#include <windows.h>

#include "platform/message_box.h"
#include "platform/win32_text.h"
#include "platform/window_handle.h"

int message_box(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    std::wstring wtext = sjis_to_wide(text ? text : "");
    std::wstring wcaption = sjis_to_wide(caption ? caption : "");
    return MessageBoxW((HWND)owner, wtext.c_str(), wcaption.c_str(), style);
}
