// A new game: a fresh shuffle of the reading order, from its start.
#pragma once

// Shuffles the hundred cards, writes yomilist.txt, stops playback, starts the game again at
// position 0, reloads the order from the file and saves the position, in random reading mode
// too. 0 when yominum.txt could not be written, 1 otherwise.
int restart_reading();
