// Card sets (fudaset): the list from config.txt, the active set, and the card-set menu items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Fudaset {
    std::string title;          // CP932; shown in the menu and the window title
    std::string kimariji_text;  // which cards belong to the set
    bool locked = false;        // neither editable nor deletable in the editor
};

// The sets in the order of their FUDASET lines in config.txt; the index is the set index.
extern std::vector<Fudaset> g_fudaset_list;
// The set chosen in the menu (check mark and window title), or -1.
extern int32_t g_active_set_index;

enum {
    COMMAND_SET_EDITOR = 2051,  // "追加/削除(&S)": the set items are inserted above it
    COMMAND_FIRST_SET = 2052,   // set index i has command 2052 + i
    COMMAND_LAST_SET = 2150,    // the last command that chooses a set
};

// Makes the cards of a kimariji text the active card set: fills the in-set flags and count,
// moves the reading position back to 0 when the set is smaller than it (or draws a new position
// and next position in random reading mode) and shows the title. Leaves the active set index,
// the reading order and the position file alone.
void select_card_set(const char* text);

// Activates the default set (DEFAULT_FUDASET_INDEX) and inserts one menu item per set, the
// active one checked, and a separator above the editor item.
void build_set_menu();
// Removes what build_set_menu inserted.
void remove_set_menu();
// The menu command of a set item (2052..2150): makes that set the active one.
void choose_set_command(int command);

// Start-up state (tests): no sets, no active set.
void reset_card_sets();
