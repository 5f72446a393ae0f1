#include "dialogs/move_dialog.h"

#include <cstdio>

#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "reading/sequencer.h"

// The dialog's own OK and Cancel commands (Enter, Esc and the close box report these).
enum { DIALOG_OK = 1, DIALOG_CANCEL = 2 };

void move_dialog_init(WindowHandle dialog)
{
    for (int32_t card = 1; card <= CARD_COUNT; card++) {
        // The list sorts by text, so the item data keeps the link to the card.
        int index = list_add(dialog, MOVE_LIST, kimariji_of(card));
        if (index >= 0) list_set_data(dialog, MOVE_LIST, index, card - 1);
    }
}

// Asks where to move for the selected card; Yes makes it the card read last, No the card read
// next, Cancel leaves everything as it is and the window open for another choice.
static void ask_and_move(WindowHandle dialog)
{
    int index = list_selection(dialog, MOVE_LIST);
    if (index < 0) return;
    int32_t card = (int32_t)list_data(dialog, MOVE_LIST, index) + 1;
    const char* kimariji = kimariji_of(card);
    if (!kimariji) return;
    // Both kimariji are at most 12 bytes: the question always fits.
    char question[256];
    snprintf(question, sizeof question,
             "\"%s\"の下の句まで移動しますか？\r\n[いいえ]->\"%s\"の前の札の下の句まで移動\r\n[ｷｬﾝｾﾙ]->移動しない",
             kimariji, kimariji);
    int answer = message_box(dialog, question, "確認", BOX_YESNOCANCEL);
    if (answer != ANSWER_YES && answer != ANSWER_NO) return;
    jump_to_card(card, answer == ANSWER_NO);
    end_dialog(dialog, 0);
    // The step from the new place is ready before the players press.
    next_step_changed();
}

void move_dialog_command(WindowHandle dialog, int id, int notification)
{
    if (id == DIALOG_OK || id == DIALOG_CANCEL)
        end_dialog(dialog, 0);
    else if (id == MOVE_LIST && notification == MOVE_LIST_SELECTION_CHANGED)
        ask_and_move(dialog);
}
