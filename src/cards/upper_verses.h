// The upper verse of every card as it sounds, and the kimariji as they shorten during a game.
//
// A card is decided at the shortest beginning of its upper verse that no card which may still be
// read shares. Before any card is read that is the fixed kimariji of the card table; each card
// read may shorten the kimariji of the cards that shared a beginning with it (once 31 あさぼらけあ
// has been read, 64 is decided at あさぼ), and never lengthens one.
#pragma once

#include <cstdint>
#include <string>

#include "cards/card_table.h"

// The upper verse of card c (all three lines, no spaces) at index c - 1: CP932 hiragana, two
// bytes a syllable, spelt as the card table spells the kimariji (modern kana, the particles は
// and を kept: ひとはいさ, よのなかは, but なにわがた).
extern const char* const UPPER_VERSE_TABLE[CARD_COUNT];

// The upper verse of a card 1..100, or null for any other number.
const char* upper_verse_of(int32_t card);

// The kimariji of card 1..100 as a match stands: the shortest beginning of its upper verse that
// no other card not yet read shares. `read` holds a flag by card number (101 entries, index 0
// and the card's own entry ignored; nonzero: read), as g_in_set_flags does; all hundred cards
// count, not only those of a game, since any card not yet read may still come. Null `read`:
// nothing read, which gives the fixed kimariji. Empty for a card outside 1..100.
std::string current_kimariji(int32_t card, const int32_t* read);

// The same within one game: only the cards of the game (`in_game`, flags like `read`, e.g.
// g_in_set_flags; null: a game of no card) not yet read count; the card's own entries are
// ignored in both, so a karafuda gets its kimariji among the game's cards too. With no other card
// left the card is decided at its first syllable.
std::string current_kimariji_in_game(int32_t card, const int32_t* read, const int32_t* in_game);

// Whether a kimariji (as current_kimariji gives it) differs from the card's fixed one, i.e.
// has become shorter; false for a card outside 1..100.
bool kimariji_changed(int32_t card, const std::string& kimariji);
