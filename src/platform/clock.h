// The clock and the tick count.
#pragma once

#include <cstdint>

// The local wall-clock time, as the system gives it (day counts from 1).
struct LocalTime {
    int year, month, day, hour, minute, second, milliseconds;
};
LocalTime local_time();

// Milliseconds since the system started, wrapping at 2^32.
uint32_t tick_count();
