#include "dialogs/remaining_dialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/main_window.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/cards_read.h"
#include "cards/kimariji_text.h"
#include "cards/upper_verses.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// The cards the player chose for this game (karafuda left out) that no step has read yet, in the
// order of the set menus.
static std::vector<int32_t> cards_not_read(const int32_t* read)
{
    int32_t chosen[CARD_COUNT + 1] = {};
    chosen_card_flags(chosen);
    std::vector<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (chosen[card] && !read[card]) cards.push_back(card);
    std::sort(cards.begin(), cards.end(), compare_kimariji);
    return cards;
}

// Appends a card's line: its mark, number and kimariji now (all hundred cards not yet read
// count, as in a match and in 読んだ札), with the fixed kimariji when it has become shorter.
static void append_card(std::string& text, int32_t card, const int32_t* read)
{
    std::string kimariji = current_kimariji(card, read);
    bool changed = kimariji_changed(card, kimariji);
    char number[16];
    snprintf(number, sizeof number, "%d番  ", (int)card);
    text += changed ? "＊" : "　";
    text += number;
    text += kimariji;
    if (changed) text = text + " (" + kimariji_of(card) + ")";
    text += "\r\n";
}

std::string remaining_text()
{
    int32_t read[CARD_COUNT + 1];
    read_card_flags(cards_read(), read);
    std::vector<int32_t> cards = cards_not_read(read);
    char count[32];
    snprintf(count, sizeof count, "残り %d枚\r\n", (int)cards.size());
    std::string text = count;
    for (int32_t card : cards) append_card(text, card, read);
    return text;
}

bool raise_open_remaining_window()
{
    if (!g_remaining_window) return false;
    bring_to_front(g_remaining_window);
    return true;
}

void remaining_window_init(WindowHandle window)
{
    g_remaining_window = window;
    // Below the main window, where 読んだ札 (beside its right edge) leaves room; above it when
    // its foot would fall off the screen there.
    WindowRect main = window_rect(main_window());
    WindowRect own = window_rect(window);
    int height = own.bottom - own.top;
    WindowRect foot = {main.left, main.bottom + height - 1, main.left + 1, main.bottom + height};
    move_window(window, main.left, rect_on_monitor(foot) ? main.bottom : main.top - height);
    set_item_text(window, REMAINING_TEXT, remaining_text().c_str());
}

void refresh_remaining_window()
{
    if (g_remaining_window) set_item_text(g_remaining_window, REMAINING_TEXT, remaining_text().c_str());
}

void remaining_window_destroyed(WindowHandle window)
{
    if (g_remaining_window == window) g_remaining_window = nullptr;
}
