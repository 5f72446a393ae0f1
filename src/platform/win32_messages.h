// The program's own window messages on Windows.
#pragma once

#include <windows.h>

// The refresh message (send_refresh, post_refresh): a window shows the program's state anew, and
// the export window learns that its worker has ended. It lies in the WM_APP range, which belongs
// to the program alone: WM_USER is already taken in a dialog (DM_GETDEFID, through which the
// dialog manager asks for the default button, so that answering it there makes Enter press OK).
enum : UINT {
    WM_REFRESH = WM_APP + 1,
    // A window makes its own fonts again at its DPI, posted on WM_DPICHANGED so that it comes after
    // the dialog manager has scaled the window and its template's font.
    WM_REMAKE_FONTS = WM_APP + 2,
};
