#include "dialogs/history_dialog.h"

#include <cstdio>

#include "base/main_window.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/poem_table.h"
#include "cards/reading_order.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// Appends a card's two lines: its number in the game, card number, kimariji (and karafuda mark),
// then its poem.
static void append_card(std::string& text, int32_t number, int32_t card, bool karafuda)
{
    const char* kimariji = kimariji_of(card);
    const PoemText* poem = poem_of(card);
    if (!kimariji || !poem) return;
    char line[128];
    snprintf(line, sizeof line, "%d枚目  %d番  %s", (int)number, (int)card, kimariji);
    text += line;
    if (karafuda) text += "  空札";
    text += "\r\n    ";
    text += poem->upper;
    text += "　";
    text += poem->lower;
    text += "\r\n";
}

std::string history_text()
{
    std::string text;
    if (random_reading_mode()) {
        // The position is only where the last drawn card stands: the cards before it in the order
        // were never read. The draws themselves are the list, numbered as they were drawn.
        for (size_t i = g_random_draws.size(); i-- > 0;)
            append_card(text, int32_t(i + 1), g_random_draws[i].card, g_random_draws[i].karafuda);
    } else {
        for (int32_t position = g_reading_position; position >= 1; position--) {
            int32_t card = position_to_card(position);
            append_card(text, position, card, card >= 1 && card <= CARD_COUNT && g_karafuda_flags[card]);
        }
    }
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
