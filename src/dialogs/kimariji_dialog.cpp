#include "dialogs/kimariji_dialog.h"

#include <string>

#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/sequencer.h"

// The dialog's own OK and Cancel commands (Esc and the close box report Cancel).
enum { DIALOG_OK = 1, DIALOG_CANCEL = 2 };

void kimariji_dialog_init(WindowHandle dialog)
{
    // The cards the player chose, without the karafuda read among them: they stay hidden, and
    // OK does not make them cards of the set.
    int32_t chosen[CARD_COUNT + 1];
    chosen_card_flags(chosen);
    std::string text;
    format_kimariji_list(text, chosen);
    // With the caret at the end, what the player types adds to the cards in play.
    show_edit_text(dialog, KIMARIJI_TEXT, text.c_str());
}

// The length of the longest beginning of the Shift-JIS text that is at most `limit` bytes long
// and ends on a whole character: a lead byte cut from its second byte would stand as a token of
// its own, and the lone lead byte of a hiragana begins every kimariji, so it would select all
// hundred cards.
static size_t whole_characters_within(const std::string& text, size_t limit)
{
    size_t end = 0;
    while (end < text.size()) {
        size_t next = end + (sjis_lead_byte((unsigned char)text[end]) ? 2 : 1);
        if (next > limit || next > text.size()) break;
        end = next;
    }
    return end;
}

// Reads the typed text and makes its cards the active ones; false (after telling the player)
// when the text holds a character that cannot be read as Shift-JIS, since any stand-in for it
// could select other cards than the player meant.
static bool apply_typed_cards(WindowHandle dialog)
{
    std::string text;
    if (!item_text(dialog, KIMARIJI_TEXT, &text)) {
        message_box(dialog,
                    "シフトJISで表せない文字が含まれているため、読む札を決められません。\r\n"
                    "その文字を消してから、もう一度OKを押してください。",
                    "エラー", BOX_OK);
        return false;
    }
    text.resize(whole_characters_within(text, KIMARIJI_TEXT_LIMIT));
    select_card_set(text.c_str());
    next_step_changed();
    return true;
}

void kimariji_dialog_command(WindowHandle dialog, int id, int)
{
    switch (id) {
    case DIALOG_OK:
        if (apply_typed_cards(dialog)) end_dialog(dialog, DIALOG_OK);
        break;
    case DIALOG_CANCEL:
        end_dialog(dialog, DIALOG_CANCEL);
        break;
    case KIMARIJI_CLEAR:
        set_item_text(dialog, KIMARIJI_TEXT, "");
        break;
    }
}
