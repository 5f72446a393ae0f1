#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "cards/random.h"
#include "platform/clock.h"
#include "platform/headless/clock.h"
#include "platform/headless/reset.h"

// The outputs a reference MT19937 gives after the same seed.
static std::vector<uint32_t> reference_outputs(uint32_t seed, size_t count)
{
    std::mt19937 reference(seed);
    std::vector<uint32_t> outputs(count);
    for (uint32_t& r : outputs) r = (uint32_t)reference();
    return outputs;
}

TEST(Random, FollowsTheReferenceGeneratorExactly)
{
    // The reference generator's 10000th output after the default seed 5489 is fixed by the
    // algorithm itself; a wrong constant or tempering step would change it.
    seed_random(5489);
    uint32_t r = 0;
    for (int i = 0; i < 10000; i++) r = random_below(1u << 31);
    std::vector<uint32_t> ref = reference_outputs(5489, 10000);
    EXPECT_EQ(ref.back(), 4123659995u);
    EXPECT_EQ(r, ref.back() & 0x7FFFFFFFu);
}

TEST(Random, TakesOutputsAsTheBoundRequires)
{
    // For each bound: the outputs consumed and the value returned, checked against a reference
    // generator stepped by hand. A bound of 3 × 2^30 throws a quarter of all outputs away, so
    // the rejection path runs often.
    const uint32_t bounds[] = {0, 1, 2, 3, 4, 7, 64, 99, 100, 1u << 31, 3u << 30, 0xFFFFFFFFu};
    const uint32_t seed = 20261215;
    seed_random(seed);
    std::mt19937 reference(seed);
    for (int round = 0; round < 200; round++) {
        for (uint32_t n : bounds) {
            uint32_t expected = 0;
            if (n > 1) {
                uint64_t limit = (uint64_t)n * (0x100000000ull / n);
                uint32_t r = (uint32_t)reference();
                if (limit < 0x100000000ull)
                    while (r >= limit) r = (uint32_t)reference();
                expected = r % n;
            }
            ASSERT_EQ(random_below(n), expected) << "bound " << n << " round " << round;
        }
    }
    // Nothing was drawn out of turn: the next output is the reference's next one.
    EXPECT_EQ(random_below(1u << 31), (uint32_t)reference() & 0x7FFFFFFFu);
}

TEST(Random, SeedComesFromTheDayOfMonthAndTimeInMilliseconds)
{
    struct {
        LocalTime time;
        uint32_t seed;
    } cases[] = {
        {{2026, 3, 1, 0, 0, 0, 0}, 86400000u},  // midnight of the first counts one whole day
        {{2026, 3, 1, 12, 34, 56, 789}, 86400000u + 45296789u},
        {{2026, 12, 24, 23, 59, 59, 999}, 2159999999u},
        {{2026, 12, 25, 0, 0, 0, 0}, 2160000000u},  // above 2^31 - 1, still unsigned
        {{2026, 1, 31, 23, 59, 59, 999}, 2764799999u},
    };
    for (auto& c : cases) EXPECT_EQ(seed_from_time(c.time), c.seed) << "day " << c.time.day;
    // The same moment of two months gives the same seed.
    EXPECT_EQ(seed_from_time({2026, 4, 9, 8, 7, 6, 5}), seed_from_time({2027, 11, 9, 8, 7, 6, 5}));

    headless_reset();
    headless_set_local_time({2026, 5, 25, 1, 2, 3, 4});
    seed_random_from_clock();
    EXPECT_EQ(random_below(1u << 31), reference_outputs(seed_from_time({2026, 5, 25, 1, 2, 3, 4}), 1)[0] & 0x7FFFFFFFu);
}

TEST(Random, TwoThreadsNeverDrawTheSameOutput)
{
    // With the generator guarded, the draws of both threads together are exactly the first
    // outputs of the sequence, each taken once.
    const uint32_t seed = 77;
    const size_t per_thread = 50000;
    seed_random(seed);
    std::vector<uint32_t> a, b;
    auto draw = [&](std::vector<uint32_t>& out) {
        for (size_t i = 0; i < per_thread; i++) out.push_back(random_below(1u << 31));
    };
    std::thread t1(draw, std::ref(a)), t2(draw, std::ref(b));
    t1.join();
    t2.join();
    std::vector<uint32_t> all = a;
    all.insert(all.end(), b.begin(), b.end());
    std::vector<uint32_t> expected = reference_outputs(seed, 2 * per_thread);
    for (uint32_t& r : expected) r &= 0x7FFFFFFFu;
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}
