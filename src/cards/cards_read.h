// The cards whose upper verse has been read in this game, oldest first, as the players heard
// them: the windows that show the game (読んだ札, 残り札) are made from this list alone.
#pragma once

#include <cstdint>
#include <vector>

#include "cards/card_table.h"
#include "cards/reading_order.h"

// In a match, the cards at positions 1 up to the position, each marked a karafuda when it is one
// now; in random reading, the draws since the mode was turned on (a card drawn twice stands
// twice). Empty before the first card.
std::vector<DrawnCard> cards_read();

// Sets flags[c] (101 entries, index 0 left 0) to 1 for every card of `read` and to 0 for the
// others: the form current_kimariji takes.
void read_card_flags(const std::vector<DrawnCard>& read, int32_t* flags);
