/*
 * Rebuilds the whole list from the reading position and order each time, so no record of past
 * cards is kept here. Opening stores the window handle that raising and refreshing test first;
 * destruction clears it, after which both leave the screen alone.
 */
#include "cards/history_dialog.h"

#include <cstdio>

#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/poem_table.h"
#include "cards/reading_order.h"

WindowHandle g_history_window;

std::string history_text()
{
    std::string text;
    for (int32_t position = g_reading_position; position >= 1; position--) {
        int32_t card = position_to_card(position);
        const char* kimariji = kimariji_of(card);
        const PoemText* poem = poem_of(card);
        // Also keeps the karafuda lookup below within 1..100, since kimariji_of gives null for any
        // other number.
        if (!kimariji || !poem) continue;
        char line[128];
        snprintf(line, sizeof line, "%d枚目  %d番  %s", (int)position, (int)card, kimariji);
        text += line;
        if (g_karafuda_flags[card]) text += "  空札";
        text += "\r\n    ";
        text += poem->upper;
        text += "　";
        text += poem->lower;
        text += "\r\n";
    }
    // Reached at position 0, or when every position was skipped.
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
    // Another window's destruction must not clear the open one's handle.
    if (g_history_window == window) g_history_window = nullptr;
}
