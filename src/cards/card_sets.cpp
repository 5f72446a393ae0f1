#include "cards/card_sets.h"

#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "cards/window_title.h"
#include "platform/platform.h"

std::vector<Fudaset> g_fudaset_list;
int32_t g_active_set_index = -1;

// The five colour groups share the hundred cards out among them.
static const char ALL_CARDS_TEXT[] = "赤,青,黄,緑,橙";

void reset_card_sets()
{
    g_fudaset_list.clear();
    g_active_set_index = -1;
}

void select_card_set(const char* text)
{
    g_in_set_count = parse_kimariji_list(text, g_in_set_flags);
    if (g_in_set_count < g_reading_position) g_reading_position = 0;
    if (random_reading_mode()) {
        g_reading_position = (int32_t)random_below((uint32_t)g_in_set_count) + 1;
        g_next_position = (int32_t)random_below((uint32_t)g_in_set_count) + 1;
    }
    update_title(g_reading_position);
}

// The set made active at start-up: DEFAULT_FUDASET_INDEX when it names a set, the first set
// when it does not (a hand-edited index), and -1 when config.txt defines no set at all.
static int32_t default_set_index()
{
    if (g_fudaset_list.empty()) return -1;
    int32_t index = g_settings.default_fudaset_index;
    return index >= 0 && (size_t)index < g_fudaset_list.size() ? index : 0;
}

void build_set_menu()
{
    g_active_set_index = default_set_index();
    // Without any set, every card is read.
    select_card_set(g_active_set_index >= 0 ? g_fudaset_list[(size_t)g_active_set_index].kimariji_text.c_str()
                                            : ALL_CARDS_TEXT);
    for (size_t i = 0; i < g_fudaset_list.size(); i++)
        menu_insert_before(COMMAND_SET_EDITOR, COMMAND_FIRST_SET + (int)i, g_fudaset_list[i].title.c_str(),
                           (int32_t)i == g_active_set_index);
    menu_insert_before(COMMAND_SET_EDITOR, 0, nullptr, false);
    menu_redraw();
}

void remove_set_menu()
{
    for (int command = COMMAND_FIRST_SET; menu_delete_item(command); command++) {
    }
    menu_delete_item_above(COMMAND_SET_EDITOR);
    menu_redraw();
}

void choose_set_command(int command)
{
    if (command < COMMAND_FIRST_SET || command > COMMAND_LAST_SET) return;
    size_t index = (size_t)(command - COMMAND_FIRST_SET);
    if (index >= g_fudaset_list.size()) return;
    g_active_set_index = (int32_t)index;
    check_menu_radio(COMMAND_FIRST_SET, command);
    select_card_set(g_fudaset_list[index].kimariji_text.c_str());
}
