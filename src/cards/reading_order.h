// The shuffled order of the hundred cards and the position reached in it, kept across restarts
// in yomilist.txt and yominum.txt beside the executable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The shuffled card list; positions count only its cards of the active set.
extern std::vector<int32_t> g_reading_order;
// The position whose upper verse was read last (0: none yet, the prelude poem); -1 before
// start-up.
extern int32_t g_reading_position;
// The position whose upper verse is read next; -1 until chosen.
extern int32_t g_next_position;
// Set once the next position of random reading mode has been drawn after a reading.
extern bool g_next_chosen;

// A card read in random reading mode, as the 読んだ札 window lists it.
struct DrawnCard {
    int32_t card;
    bool karafuda;  // it was a karafuda when it was read
};
// The cards read in random reading mode since the program started, since the mode was last turned
// on or since the last shuffle, oldest first; a card drawn twice stands twice. Positions say
// nothing of them there: the position is only where the last drawn card stands in the order.
extern std::vector<DrawnCard> g_random_draws;
// Notes a card whose upper verse was read in random reading mode.
void note_random_draw(int32_t card);
// Starts the list of cards read in random reading mode afresh.
void clear_random_draws();

// What the player is told when yominum.txt cannot be written.
extern const char POSITION_NOT_SAVED[];
// Shows the position in the title and, unless in random reading mode, writes it to
// yominum.txt. 0 when the file could not be written (the player is told so, once until a save
// works again), 1 otherwise.
int save_position(int32_t position);
// Writes the position to yominum.txt ("%03d", no line end) in every mode; false when it cannot
// be written.
bool write_position_file(int32_t position);
// Reads the position from yominum.txt (0 when missing).
void load_position();
// Reads the order from yomilist.txt (empty when missing), and draws the karafuda from it.
void load_order();
// Takes the order as the reading's, and draws the karafuda from it.
void use_order(const std::vector<int32_t>& order);
// The order yomilist.txt holds, each card 1..100 once (empty when the file cannot be read).
std::vector<int32_t> read_order_file();
// The same from the bytes of such a file: records of 5 bytes ("%03d\r\n").
std::vector<int32_t> order_of_file(const std::string& bytes);
// A fresh shuffle of the hundred cards as yomilist.txt holds it: 100 records "%03d\r\n". Draws
// the bounds 100 down to 2 from the random generator, one each.
std::string shuffled_order_file();
// The card at a reading position, or 0 (the prelude poem, or beyond the last card).
int32_t position_to_card(int32_t position);
// The same in any order and set of cards (in_set by card number, 101 entries).
int32_t card_at_position(const std::vector<int32_t>& order, const int32_t* in_set, int32_t position);
// How many in-set cards precede the card in the order, or -1 when it is not there.
int32_t card_to_position(int32_t card);
// Makes the card the one read last (before false) or the one read next (before true).
void jump_to_card(int32_t card, bool before);
// Chooses the next position: the following one, or a random one in random reading mode.
void choose_next_position();

// Start-up state (tests): empty order, position -1, next position -1, nothing chosen, no card
// drawn.
void reset_reading_order();
