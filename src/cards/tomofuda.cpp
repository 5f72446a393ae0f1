#include "cards/tomofuda.h"

#include <cstring>

// A kimariji is CP932 hiragana, two bytes a syllable.
enum { SYLLABLE_BYTES = 2 };

// Marks in friends the cards outside in_set whose kimariji begins with the kimariji of `card`
// short of its last syllable.
static void mark_friends_of(int32_t card, const int32_t* in_set, int32_t* friends)
{
    const char* kimariji = kimariji_of(card);
    size_t length = strlen(kimariji);
    // A one-syllable card is decided at its first sound: nothing shares less than that.
    if (length <= SYLLABLE_BYTES) return;
    size_t shared = length - SYLLABLE_BYTES;
    for (int32_t other = 1; other <= CARD_COUNT; other++)
        if (!in_set[other] && strncmp(kimariji_of(other), kimariji, shared) == 0) friends[other] = 1;
}

int32_t tomofuda_flags(const int32_t* in_set, int32_t* friends)
{
    memset(friends, 0, sizeof(int32_t) * (CARD_COUNT + 1));
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (in_set[card]) mark_friends_of(card, in_set, friends);
    int32_t count = 0;
    for (int32_t card = 1; card <= CARD_COUNT; card++) count += friends[card];
    return count;
}
