// The hundred cards: card numbers, their kimariji, and the membership of the active card set.
//
// Card 1..100 is the poem number; card 0 is the prelude poem, which has no kimariji, belongs to
// no set and never stands in the reading order.
#pragma once

#include <cstdint>

enum { CARD_COUNT = 100 };

// The kimariji of card c (CP932 hiragana, two bytes a syllable) at index c - 1.
extern const char* const CARD_TABLE[CARD_COUNT];

// Shown in place of a kimariji for the prelude poem.
extern const char PRELUDE_KIMARIJI[];

// The kimariji of a card 1..100, or null for any other number.
const char* kimariji_of(int32_t card);

// Membership of the active card set by card number (index 0 is never read). Written as a whole
// by select_card_set; 0 or 1.
extern int32_t g_in_set_flags[CARD_COUNT + 1];
// The number of cards of the active set; 100 until the first set is applied.
extern int32_t g_in_set_count;

// Whether a card number is a card of the active set; false for anything outside 1..100, so that
// a number read from a file can never index outside the flags.
inline bool card_in_set(int32_t card) { return card >= 1 && card <= CARD_COUNT && g_in_set_flags[card] != 0; }

// Start-up state (tests): all flags 0, count 100.
void reset_card_set_state();
