// The headless clock and tick count, for tests.
#pragma once

#include <cstdint>

#include "platform/clock.h"

// The time local_time() gives.
void headless_set_local_time(const LocalTime& time);

// tick_count() gives `now`, and moves on by `step` after each call.
void headless_set_tick(uint32_t now, uint32_t step);
