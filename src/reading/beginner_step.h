// The beginner's reading (設定 › 初心者読み, BEGINNER_READING = 1): each step reads one card whole,
// its upper verse and then, after the pause, its own lower verse; the next press reads the next
// card. The first step reads the prelude first, as a match does. The fades, the adjustments and
// the caches are those of a step.
#pragma once

#include <cstdint>

#include "audio/clip_preparation.h"

// The lower verse of the card a beginner's step reads (the reading's own pair holds its upper
// verse, and the prelude at the start). Only the window's thread uses it.
extern ClipPair g_beginner_pair;

// Whether the beginner's reading is on.
bool beginner_reading();
// Prepares a beginner's step from the position read last to the next: the prelude's lower verse
// (at the start of a game only) and the next card's upper verse into the reading's own pair, its
// lower verse into the beginner's pair. The milliseconds spent.
uint32_t prepare_beginner_step(int32_t reading_position, int32_t next_position);
// Plays the prepared step: the prelude's lower verse and the pause (at the start only), the next
// card's upper verse, exactly MA_SIMONOKU of silence from its last loud frame to the first loud
// frame of its lower verse, and that lower verse. The state becomes ReadingSimonoku while the
// prelude plays, else ReadingKaminoku. false when the device refused a buffer.
bool play_beginner_step(int32_t reading_position);
