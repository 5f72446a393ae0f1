#include "cards/card_sets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "cards/tomofuda.h"
#include "cards/window_title.h"
#include "platform/menu.h"

std::vector<Fudaset> g_fudaset_list;
int32_t g_active_set_index = -1;
int32_t g_karafuda_flags[CARD_COUNT + 1];
uint32_t g_card_changes = 0;
// Whether cards have been made active yet: until then the in-set flags mean nothing, and no
// karafuda are drawn for them.
static bool g_cards_chosen = false;

// The five colour groups share the hundred cards out among them.
static const char ALL_CARDS_TEXT[] = "赤,青,黄,緑,橙";

void reset_card_sets()
{
    g_fudaset_list.clear();
    g_active_set_index = -1;
    memset(g_karafuda_flags, 0, sizeof g_karafuda_flags);
    g_cards_chosen = false;
    g_card_changes = 0;
}

int32_t karafuda_setting() { return std::min(std::max(g_settings.karafuda, 0), (int32_t)CARD_COUNT); }

bool tomofuda_first_setting() { return g_settings.karafuda_tomofuda == 1; }

// Takes the karafuda out of the in-set flags and count, leaving the chosen cards.
static void remove_karafuda()
{
    for (int32_t card = 1; card <= CARD_COUNT; card++) {
        if (!g_karafuda_flags[card]) continue;
        g_karafuda_flags[card] = 0;
        if (g_in_set_flags[card]) {
            g_in_set_flags[card] = 0;
            g_in_set_count--;
        }
    }
}

// Adds to in_set the first cards of the order, up to `wanted`, that are not in it and whose
// `among` flag is set (any card when among is null); the number added.
static int32_t add_from_order(const std::vector<int32_t>& order, int32_t wanted, const int32_t* among, int32_t* in_set,
                              int32_t* karafuda)
{
    int32_t added = 0;
    for (int32_t card : order) {
        if (added == wanted) break;
        if (card < 1 || card > CARD_COUNT || in_set[card] || (among && !among[card])) continue;
        in_set[card] = 1;
        if (karafuda) karafuda[card] = 1;
        added++;
    }
    return added;
}

int32_t add_karafuda(const std::vector<int32_t>& order, int32_t wanted, bool tomofuda_first, int32_t* in_set,
                     int32_t* karafuda)
{
    int32_t added = 0;
    if (tomofuda_first) {
        // The friends are taken from the chosen cards alone, before any karafuda joins them.
        int32_t friends[CARD_COUNT + 1];
        tomofuda_flags(in_set, friends);
        added = add_from_order(order, wanted, friends, in_set, karafuda);
    }
    return added + add_from_order(order, wanted - added, nullptr, in_set, karafuda);
}

// Adds the first KARAFUDA cards of the reading order that are not in play to the in-set flags
// and count (the tomofuda among them first when KARAFUDA_TOMOFUDA is on); all of them when there
// are fewer.
static void add_karafuda()
{
    g_in_set_count +=
        add_karafuda(g_reading_order, karafuda_setting(), tomofuda_first_setting(), g_in_set_flags, g_karafuda_flags);
}

// How many cards the game holds, as the position is measured against it. At start-up the card set
// is made active before yomilist.txt is read, so no karafuda can be drawn yet; those the order
// will give are counted already, so that a game restarted half-way keeps its position.
static int32_t game_length()
{
    if (!g_reading_order.empty()) return g_in_set_count;
    return g_in_set_count + std::min(karafuda_setting(), (int32_t)CARD_COUNT - g_in_set_count);
}

// The rest of making cards active, once the in-set flags hold the chosen cards: the karafuda,
// the position and the title.
static void apply_chosen_cards()
{
    g_cards_chosen = true;
    g_card_changes++;
    add_karafuda();
    if (game_length() < g_reading_position) g_reading_position = 0;
    if (random_reading_mode()) {
        g_reading_position = (int32_t)random_below((uint32_t)g_in_set_count) + 1;
        g_next_position = (int32_t)random_below((uint32_t)g_in_set_count) + 1;
    }
    update_title(g_reading_position);
}

void select_card_set(const char* text)
{
    memset(g_karafuda_flags, 0, sizeof g_karafuda_flags);
    g_in_set_count = parse_kimariji_list(text, g_in_set_flags);
    apply_chosen_cards();
}

void set_tomofuda_first(bool on) { g_settings.karafuda_tomofuda = on ? 1 : 0; }

void set_karafuda(int32_t count)
{
    g_settings.karafuda = count;
    g_settings.karafuda = karafuda_setting();
    if (!g_cards_chosen) return;
    remove_karafuda();
    apply_chosen_cards();
}

void renew_karafuda()
{
    if (!g_cards_chosen) return;
    int32_t old_count = g_in_set_count;
    bool any = false;
    for (int32_t card = 1; card <= CARD_COUNT; card++) any = any || g_karafuda_flags[card];
    if (!any && karafuda_setting() == 0) return;
    remove_karafuda();
    add_karafuda();
    g_card_changes++;
    if (g_in_set_count < g_reading_position) g_reading_position = 0;
    if (g_in_set_count != old_count) update_title(g_reading_position);
}

void chosen_card_flags(int32_t* flags)
{
    flags[0] = 0;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        flags[card] = g_in_set_flags[card] && !g_karafuda_flags[card] ? 1 : 0;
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
