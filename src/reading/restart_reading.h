// A new game: a fresh shuffle of the reading order, from its start.
#pragma once

// What the player is told when yomilist.txt cannot be written: the order on disk is kept, or
// (with none on disk) the new order lives only as long as the program.
extern const char ORDER_KEPT[];
extern const char ORDER_NOT_SAVED[];

// Shuffles the hundred cards, writes yomilist.txt, stops playback, starts the game again at
// position 0, reloads the order from the file and saves the position, in random reading mode
// too. When yomilist.txt cannot be written, the player is told, and the game follows the order
// on disk, or the new one when there is none. 0 when yominum.txt could not be written, 1
// otherwise.
int restart_reading();

// The same game once more: back to its start in the order kept (no shuffle, the same karafuda),
// so that the next press reads the prelude and then the same cards in the same order. Stops
// playback, sets the position to 0, forgets the cards drawn in random reading and saves the
// position as a step does (yominum.txt "000", not in random reading mode). 0 when yominum.txt
// could not be written, 1 otherwise.
int restart_same_order();
