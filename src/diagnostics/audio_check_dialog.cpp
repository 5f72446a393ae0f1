// The audio check window. The check runs inside the start button's command, on the window's
// thread; every change of a text is shown at once, so the user sees the progress of the 201 files.
#include "diagnostics/audio_check_dialog.h"

#include <string>

#include "base/current_voice.h"
#include "diagnostics/audio_check.h"

// A button's notification code for a click.
static const int NOTIFY_CLICKED = 0;

void audio_check_dialog_init(WindowHandle window)
{
    list_clear(window, ITEM_CHECK_VOICE);
    for (size_t index = 0; index < g_yomite_names.size(); index++) {
        int added = list_add(window, ITEM_CHECK_VOICE, g_yomite_names[index].c_str());
        // Each item keeps its voice's index, so that the choice names the voice whatever the list does.
        if (added >= 0) list_set_data(window, ITEM_CHECK_VOICE, added, (intptr_t)index);
    }
    list_select(window, ITEM_CHECK_VOICE, (int)g_current_yomite);
}

// Checks the voice chosen in the list; nothing when none is chosen.
static void check_chosen_voice(WindowHandle window)
{
    int chosen = list_selection(window, ITEM_CHECK_VOICE);
    if (chosen < 0) return;
    intptr_t voice = list_data(window, ITEM_CHECK_VOICE, chosen);
    if (voice < 0 || (size_t)voice >= g_yomite_names.size()) return;
    run_audio_check((int32_t)voice, [window](AudioCheckText which, const std::string& text) {
        show_edit_text(window, which == CHECK_INFO_TEXT ? ITEM_CHECK_INFO : ITEM_CHECK_RESULT, text.c_str());
    });
}

void audio_check_dialog_command(WindowHandle window, int id, int notification)
{
    if (id == ITEM_CHECK_START && notification == NOTIFY_CLICKED) {
        check_chosen_voice(window);
    } else if (id == ITEM_CHECK_CLOSE) {
        end_dialog(window, id);
    }
}
