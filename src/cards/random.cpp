#include "cards/random.h"
#include "platform/clock.h"

#include <mutex>
#include <random>

// Default-constructed, the engine is seeded with 5489 as the reference prescribes, so a draw
// before seeding is still well defined.
static std::mt19937 g_generator;
// Draws come from the user-interface thread and from the export worker.
static std::mutex g_generator_lock;

void seed_random(uint32_t seed)
{
    std::lock_guard<std::mutex> lock(g_generator_lock);
    g_generator.seed(seed);
}

uint32_t seed_from_time(const LocalTime& t)
{
    uint32_t seconds = (uint32_t)t.day * 86400u + (uint32_t)t.hour * 3600u + (uint32_t)t.minute * 60u + (uint32_t)t.second;
    return seconds * 1000u + (uint32_t)t.milliseconds;
}

void seed_random_from_clock() { seed_random(seed_from_time(local_time())); }

uint32_t random_below(uint32_t n)
{
    if (n <= 1) return 0;
    // The largest multiple of n not above 2^32, modulo 2^32: 0 exactly when n is a power of two,
    // and then every output is fair.
    uint32_t limit = (uint32_t)(n * (uint32_t)(0x100000000ull / n));
    std::lock_guard<std::mutex> lock(g_generator_lock);
    uint32_t r = (uint32_t)g_generator();
    if (limit != 0)
        while (r >= limit) r = (uint32_t)g_generator();
    return r % n;
}
