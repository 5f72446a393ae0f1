// Kimariji text: a list of tokens that each select the cards whose kimariji begins with the token
// (or which the token begins with), or name a built-in group. Parsed into per-card flags, and
// formatted back into the shortest text that selects exactly the flagged cards.
#pragma once

#include <cstdint>
#include <string>

#include "cards/card_table.h"

// The 27 first syllables of the kimariji, ordered by how many cards begin with each.
extern const char FIRST_SYLLABLE_ORDER[];

struct BuiltinGroup {
    const char* name;  // CP932
    int32_t count;
    int32_t cards[20];
};
enum { BUILTIN_GROUP_COUNT = 9 };
extern const BuiltinGroup BUILTIN_GROUPS[BUILTIN_GROUP_COUNT];

// Sets flags[c] (indexed by card number, 1..100; index 0 untouched) to 1 for every card the
// text selects and to 0 for the others, and returns how many are set. With flags null only the
// count is computed. Reads the NUL-terminated text up to its terminator whatever its length; a
// null text is empty. Tokens are cut at the single bytes , space tab CR LF 0x81 0x40.
int32_t parse_kimariji_list(const char* text, int32_t* flags);

// The shortest kimariji text selecting exactly the cards with a nonzero flags[c] (1..100),
// tokens sorted by compare_kimariji and joined by ",". Empty for no card. Parsing the result
// gives back the same flags.
void format_kimariji_list(std::string& out, const int32_t* flags);

// The card order of formatted text: true when card a sorts before card b (both 1..100).
bool compare_kimariji(int32_t a, int32_t b);
