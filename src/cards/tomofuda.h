// Tomofuda (友札): the cards a player confuses with a card because they sound the same until its
// last kimariji syllable. Karafuda drawn from them first test whether the players really wait
// for the kimariji of the cards on the floor.
#pragma once

#include <cstdint>

#include "cards/card_table.h"

// Sets friends[c] (1..100; index 0 becomes 0) to 1 for every card outside in_set that shares the
// first n - 1 kimariji syllables of some card of in_set whose kimariji has n syllables, and to 0
// for the others; the number set. A card of one syllable has no such card.
int32_t tomofuda_flags(const int32_t* in_set, int32_t* friends);
