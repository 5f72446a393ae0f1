// The card-set block of config.txt: rewritten whenever the card sets change, the other lines of
// the file kept as they are.
#pragma once

// The lines that open and close the block; any text may follow either on its line.
extern const char CARD_SET_BLOCK_BEGIN[];
extern const char CARD_SET_BLOCK_END[];

// Rewrites the card-set block of config.txt from g_fudaset_list and DEFAULT_FUDASET_INDEX,
// keeping every other line; reports its own failures.
void save_card_sets();
