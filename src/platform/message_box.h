// Message boxes.
#pragma once

#include "platform/window_handle.h"

// Message box styles and answers; the values are those of the Win32 API.
enum : unsigned {
    BOX_OK = 0x0,
    BOX_YESNOCANCEL = 0x3,
    BOX_YESNO = 0x4,
    BOX_ICON_ERROR = 0x10,
    BOX_ICON_QUESTION = 0x20,
    BOX_ICON_WARNING = 0x30,
    BOX_ICON_INFORMATION = 0x40,
};
enum : int { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

// Shows a modal message box and returns the button the user chose (ANSWER_*).
int message_box(WindowHandle owner, const char* text, const char* caption, unsigned style);
