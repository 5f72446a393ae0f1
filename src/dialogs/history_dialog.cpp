#include "dialogs/history_dialog.h"

#include <cstdio>
#include <vector>

#include "base/main_window.h"
#include "cards/cards_read.h"
#include "cards/card_table.h"
#include "cards/poem_table.h"
#include "cards/upper_verses.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// The kimariji as the players heard a card: its kimariji among the cards not read before it
// (all hundred count, as in a match; a karafuda read before it counts as read, since its upper
// verse was heard), then its fixed kimariji in brackets when that is longer.
static std::string kimariji_when_read(int32_t card, const int32_t* read_before)
{
    std::string kimariji = current_kimariji(card, read_before);
    if (kimariji_changed(card, kimariji)) kimariji = kimariji + " (" + kimariji_of(card) + ")";
    return kimariji;
}

// Appends a card's two lines: its number in the game, card number, kimariji (and karafuda mark),
// then its poem.
static void append_card(std::string& text, int32_t number, const DrawnCard& drawn, const int32_t* read_before)
{
    const PoemText* poem = poem_of(drawn.card);
    if (!kimariji_of(drawn.card) || !poem) return;
    char line[64];
    snprintf(line, sizeof line, "%d枚目  %d番  ", (int)number, (int)drawn.card);
    text += line;
    text += kimariji_when_read(drawn.card, read_before);
    if (drawn.karafuda) text += "  空札";
    text += "\r\n    ";
    text += poem->upper;
    text += "　";
    text += poem->lower;
    text += "\r\n";
}

std::string history_text()
{
    std::vector<DrawnCard> read = cards_read();
    // Each card's lines are made oldest first, with the cards read before it flagged, and
    // shown newest first.
    std::vector<std::string> lines(read.size());
    int32_t read_before[CARD_COUNT + 1] = {};
    for (size_t i = 0; i < read.size(); i++) {
        append_card(lines[i], int32_t(i + 1), read[i], read_before);
        if (read[i].card >= 1 && read[i].card <= CARD_COUNT) read_before[read[i].card] = 1;
    }
    std::string text;
    for (size_t i = lines.size(); i-- > 0;) text += lines[i];
    if (text.empty()) text = "まだ札を読んでいません。";
    return text;
}

bool raise_open_history_window()
{
    if (!g_history_window) return false;
    bring_to_front(g_history_window);
    return true;
}

void history_window_init(WindowHandle window)
{
    g_history_window = window;
    WindowRect main = window_rect(main_window());
    move_window(window, main.right, main.top);
    set_item_text(window, HISTORY_TEXT, history_text().c_str());
}

void refresh_history_window()
{
    if (g_history_window) set_item_text(g_history_window, HISTORY_TEXT, history_text().c_str());
}

void history_window_destroyed(WindowHandle window)
{
    if (g_history_window == window) g_history_window = nullptr;
}
