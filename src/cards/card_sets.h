// Card sets (fudaset): the list from config.txt, the active set, and the card-set menu items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/card_table.h"

struct Fudaset {
    std::string title;          // CP932; shown in the menu and the window title
    std::string kimariji_text;  // which cards belong to the set
    bool locked = false;        // neither editable nor deletable in the editor
};

// The sets in the order of their FUDASET lines in config.txt; the index is the set index.
extern std::vector<Fudaset> g_fudaset_list;
// The set chosen in the menu (check mark and window title), or -1.
extern int32_t g_active_set_index;
// How many times the cards in play have changed (a set chosen, karafuda set or drawn anew): a
// step of the reading during which it changes knows that the change has placed the position.
extern uint32_t g_card_changes;

enum {
    COMMAND_SET_EDITOR = 2051,  // "追加/削除(&S)": the set items are inserted above it
    COMMAND_FIRST_SET = 2052,   // set index i has command 2052 + i
    COMMAND_LAST_SET = 2150,    // the last command that chooses a set
};

// Makes the cards of a kimariji text the active card set: fills the in-set flags and count (the
// text's cards and the karafuda drawn for them), moves the reading position back to 0 when the
// game is shorter than it (or draws a new position and next position in random reading mode) and
// shows the title. Leaves the active set index, the reading order and the position file alone.
void select_card_set(const char* text);

// Karafuda (空札): with KARAFUDA = N, the first N cards of the reading order that are not among
// the active cards are read with them, so that the player must also let cards go by that lie
// outside the set. They count as in-set cards everywhere (title, positions, random reading,
// export, card lists); only these flags tell them apart, and nothing shows them to the player.
// Since the order is a fresh shuffle they are random, and since it is kept in yomilist.txt they
// stay the same across a restart of the program.
extern int32_t g_karafuda_flags[CARD_COUNT + 1];
// With KARAFUDA_TOMOFUDA = 1 the karafuda are taken first from the tomofuda of the chosen cards
// (cards/tomofuda.h), in the order's sequence, and only then from the other cards outside.
// KARAFUDA brought into 0..100 (a hand-edited config.txt may hold anything).
int32_t karafuda_setting();
// Whether the tomofuda come first: KARAFUDA_TOMOFUDA is 1 (any other value is off).
bool tomofuda_first_setting();
// Sets KARAFUDA_TOMOFUDA (1 or 0); the cards follow at the next set_karafuda. Not saved here.
void set_tomofuda_first(bool on);
// Sets KARAFUDA (brought into 0..100) and applies it to the active cards as choosing a set does:
// the position goes back to 0 when the game is shorter than it, and random reading mode draws a
// new position and next position. The setting is not saved here.
void set_karafuda(int32_t count);
// Draws the karafuda again from the reading order just read (a shuffle, or yomilist.txt at
// start-up); the position goes back to 0 when the game is shorter than it, and the title is shown
// again when the count changed. Nothing happens with no karafuda, or before the first set.
void renew_karafuda();
// The active cards without the karafuda, by card number (index 0 is 0): what the player chose.
void chosen_card_flags(int32_t* flags);
// Adds to in_set the first `wanted` cards of the order that are not in it (all of them when there
// are fewer), marking them in karafuda too when given; the number added. With tomofuda_first the
// tomofuda of in_set's cards are taken first, in the order's sequence, then the others.
int32_t add_karafuda(const std::vector<int32_t>& order, int32_t wanted, bool tomofuda_first, int32_t* in_set,
                     int32_t* karafuda);

// Activates the default set (DEFAULT_FUDASET_INDEX) and inserts one menu item per set, the
// active one checked, and a separator above the editor item.
void build_set_menu();
// Removes what build_set_menu inserted.
void remove_set_menu();
// The menu command of a set item (2052..2150): makes that set the active one.
void choose_set_command(int command);

// Start-up state (tests): no sets, no active set, no karafuda.
void reset_card_sets();
