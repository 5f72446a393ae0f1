#include "cards/cards_read.h"

#include "base/main_window.h"
#include "cards/card_sets.h"

std::vector<DrawnCard> cards_read()
{
    // The position is only where the last drawn card stands in random reading: the draws are
    // what was read.
    if (random_reading_mode()) return g_random_draws;
    std::vector<DrawnCard> read;
    for (int32_t position = 1; position <= g_reading_position; position++) {
        int32_t card = position_to_card(position);
        if (card < 1 || card > CARD_COUNT) break;  // beyond the last card of the game
        read.push_back({card, g_karafuda_flags[card] != 0});
    }
    return read;
}

void read_card_flags(const std::vector<DrawnCard>& read, int32_t* flags)
{
    for (int32_t card = 0; card <= CARD_COUNT; card++) flags[card] = 0;
    for (const DrawnCard& drawn : read)
        if (drawn.card >= 1 && drawn.card <= CARD_COUNT) flags[drawn.card] = 1;
}
