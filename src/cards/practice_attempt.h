// One attempt of the listening practice: the card whose upper verse was read, how it ended, and
// how long the player took to know it.
#pragma once

#include <cstdint>

enum PracticeOutcome { PRACTICE_RIGHT, PRACTICE_WRONG, PRACTICE_TOO_EARLY, PRACTICE_MISSED };

struct PracticeAttempt {
    int32_t card = 0;  // 1..100
    PracticeOutcome outcome = PRACTICE_MISSED;
    int32_t ms = 0;  // right or wrong: from the verse's first loud frame to the press; otherwise 0
};
