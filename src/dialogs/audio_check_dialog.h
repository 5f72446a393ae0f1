// The rules of the audio file check window (template 106): the user picks a voice and checks that
// every clip a reading needs is there, decodes, and shares one format with the others.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

enum {
    ITEM_CHECK_START = 1,      // "チェック開始", the default button
    ITEM_CHECK_CLOSE = 2,      // "閉じる"; also Esc and the close box
    ITEM_CHECK_VOICE = 1201,   // drop-down list of the voices
    ITEM_CHECK_INFO = 1202,    // multi-line edit: an entry per readable file
    ITEM_CHECK_RESULT = 1203,  // multi-line edit: the errors and the summary
};

// The window's record, filled by whoever opens it.
struct AudioCheckDialogData {
    int32_t voice = -1;  // the voice (index) chosen first, in place of the active one; -1: the active one
};
// Fills the voice list with every voice, in the order they were found, and selects the record's
// voice (or the active one).
void audio_check_dialog_init(WindowHandle window, const AudioCheckDialogData& data);
// A command of the window: the start button checks the selected voice, showing both texts as they
// grow, each at most every tenth of a second after its first showing, and both whole at the end
// (the call returns when the check has ended); the close button ends the window.
void audio_check_dialog_command(WindowHandle window, int id, int notification);
