// The texts of the poems: the prelude and the hundred poems, as printed on their cards.
#pragma once

#include <cstdint>

#include "cards/card_table.h"

// The text of a poem as printed on its cards (CP932, kanji and historical kana spelling): the
// upper verse (its first three lines) and the lower verse (its last two), the lines of a verse
// parted by one ASCII space.
struct PoemText {
    const char* upper;
    const char* lower;
};

// Card 0 (the prelude) .. 100.
extern const PoemText POEM_TABLE[CARD_COUNT + 1];

// The poem of a card 0..100, or null for any other number.
const PoemText* poem_of(int32_t card);
