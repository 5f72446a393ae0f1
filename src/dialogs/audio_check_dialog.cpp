// The audio check window. The check runs inside the start button's command, on the window's
// thread; the texts are shown as they grow, so the user sees the progress of the 201 files.
#include "dialogs/audio_check_dialog.h"

#include <string>

#include "base/current_voice.h"
#include "diagnostics/audio_check.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/window_handle.h"

// A button's notification code for a click.
static const int NOTIFY_CLICKED = 0;

void audio_check_dialog_init(WindowHandle window, const AudioCheckDialogData& data)
{
    list_clear(window, ITEM_CHECK_VOICE);
    for (size_t index = 0; index < g_yomite_names.size(); index++) {
        int added = list_add(window, ITEM_CHECK_VOICE, g_yomite_names[index].c_str());
        // Each item keeps its voice's index, so that the choice names the voice whatever the list does.
        if (added >= 0) list_set_data(window, ITEM_CHECK_VOICE, added, (intptr_t)index);
    }
    list_select(window, ITEM_CHECK_VOICE, int(data.voice >= 0 ? data.voice : g_current_yomite));
}

// A text control takes long to lay out and paint a long text (under Wine most of all), and a check
// adds to its texts 203 times or more: after its first showing in a check, a text is shown at
// most every SHOW_INTERVAL milliseconds, and whole at the end.
static const uint32_t SHOW_INTERVAL = 100;

// The two texts of a check as they stand, and what of them the window shows.
struct CheckTexts {
    std::string text[2];  // by AudioCheckText
    bool changed[2] = {false, false};
    bool shown[2] = {false, false};
    uint32_t last_shown = 0;
};

static const int TEXT_ITEMS[2] = {ITEM_CHECK_INFO, ITEM_CHECK_RESULT};

static void show_changed_texts(WindowHandle window, CheckTexts& texts)
{
    for (int which = 0; which < 2; which++) {
        if (!texts.changed[which]) continue;
        show_edit_text(window, TEXT_ITEMS[which], texts.text[which].c_str());
        texts.changed[which] = false;
        texts.shown[which] = true;
    }
}

// Checks the voice chosen in the list; nothing when none is chosen.
static void check_chosen_voice(WindowHandle window)
{
    int chosen = list_selection(window, ITEM_CHECK_VOICE);
    if (chosen < 0) return;
    intptr_t voice = list_data(window, ITEM_CHECK_VOICE, chosen);
    if (voice < 0 || (size_t)voice >= g_yomite_names.size()) return;
    CheckTexts texts;
    run_audio_check((int32_t)voice, [window, &texts](AudioCheckText which, const std::string& text) {
        texts.text[which] = text;
        texts.changed[which] = true;
        uint32_t now = tick_count();
        // Each text's first showing replaces what the last check left at once.
        if (texts.shown[which] && now - texts.last_shown < SHOW_INTERVAL) return;
        show_changed_texts(window, texts);
        texts.last_shown = now;
    });
    show_changed_texts(window, texts);
}

void audio_check_dialog_command(WindowHandle window, int id, int notification)
{
    if (id == ITEM_CHECK_START && notification == NOTIFY_CLICKED) {
        check_chosen_voice(window);
    } else if (id == ITEM_CHECK_CLOSE) {
        end_dialog(window, id);
    }
}
