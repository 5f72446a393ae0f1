// The program's one random generator: MT19937, seeded once at start-up from the local time.
#pragma once

#include <cstdint>

#include "platform/clock.h"

// Seeds the generator (the reference MT19937 seeding from one 32-bit value).
void seed_random(uint32_t seed);
// The start-up seed: milliseconds since the start of the month's day 0, from the local time,
// ((day × 86400 + hour × 3600 + minute × 60 + second) × 1000 + milliseconds), unsigned 32 bits.
uint32_t seed_from_time(const LocalTime& time);
// Seeds the generator from the platform's clock (the first step of start-up).
void seed_random_from_clock();
// An unbiased integer in 0 .. n - 1 (0 for n 0 or 1, drawing nothing). Draws outputs until one
// lies below the largest multiple of n that fits in 2^32 (one draw when n is a power of two).
// Safe to call from two threads.
uint32_t random_below(uint32_t n);
