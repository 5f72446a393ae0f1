// Tomofuda: which cards outside a game share the beginning of its cards' kimariji, and karafuda
// drawn from them first (KARAFUDA_TOMOFUDA = 1), still at random and then from the rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "cards/tomofuda.h"
#include "platform/headless/menu.h"
#include "support/program_state.h"
#include "support/test_support.h"

namespace {

std::set<int32_t> cards_of(const int32_t* flags)
{
    std::set<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (flags[card]) cards.insert(card);
    return cards;
}

// The tomofuda of the cards a kimariji text selects.
std::set<int32_t> tomofuda_of(const char* text, int32_t* count = nullptr)
{
    int32_t in_set[CARD_COUNT + 1] = {};
    parse_kimariji_list(text, in_set);
    int32_t friends[CARD_COUNT + 1];
    int32_t n = tomofuda_flags(in_set, friends);
    if (count) *count = n;
    EXPECT_EQ(friends[0], 0);
    return cards_of(friends);
}

// Every card but those given.
std::set<int32_t> all_but(const std::set<int32_t>& taken)
{
    std::set<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (!taken.count(card)) cards.insert(card);
    return cards;
}

// The cards of あし's first syllable but itself: the tomofuda of a two-syllable card.
const std::set<int32_t> A_CARDS_BUT_ASHI = {1, 7, 12, 30, 31, 39, 43, 45, 52, 56, 58, 64, 69, 78, 79};

TEST(Tomofuda, AreTheCardsOutsideThatShareAllButTheLastKimarijiSyllable)
{
    struct Case {
        const char* text;
        std::set<int32_t> tomofuda;
    } cases[] = {
        // The kimariji short of its last syllable: あさぼらけ, あき, きみがため, わたのはら, や, わ, あ.
        {"あさぼらけあ", {64}},
        {"あきの", {79}},
        {"きみがためは", {50}},
        {"わたのはらや", {76}},
        {"やえ", {28, 32, 59}},
        {"わび", {8, 11, 38, 54, 76, 92}},
        {"あし", A_CARDS_BUT_ASHI},
        // One-syllable cards are decided at their first sound: they have none.
        {"む", {}},
        {"む,す,め", {}},
        // A tomofuda in the game is no karafuda: the pair gives none.
        {"あさぼらけあ,あさぼらけう", {}},
        {"はなの,はなさ", {}},
        // Several cards: the tomofuda of each, outside the game.
        {"あきの,む", {79}},
        {"あし,わび",
         {1, 7, 8, 11, 12, 30, 31, 38, 39, 43, 45, 52, 54, 56, 58, 64, 69, 76, 78, 79, 92}},
        // A tomofuda of one card that is another's: the set's own card is no karafuda.
        {"あし,あきの", {7, 12, 30, 31, 39, 43, 45, 52, 56, 58, 64, 69, 78, 79}},
        // No card, and all hundred: nothing outside to share with.
        {"", {}},
        {"赤,青,黄,緑,橙", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        int32_t count = -1;
        EXPECT_EQ(tomofuda_of(c.text, &count), c.tomofuda);
        EXPECT_EQ(count, (int32_t)c.tomofuda.size());
    }
}

// The program with `order` as its reading order, the position 0, and the settings given.
void game_with_order(const std::vector<int32_t>& order, int32_t karafuda, bool tomofuda_first)
{
    reset_program_state("tomofuda");
    HeadlessMenuItem random_read, settings;
    random_read.command = COMMAND_RANDOM_READ;
    settings.popup = {random_read};
    headless_menu() = {settings};
    g_reading_order = order;
    g_reading_position = 0;
    g_settings.karafuda = karafuda;
    set_tomofuda_first(tomofuda_first);
}

std::vector<int32_t> falling_order()
{
    std::vector<int32_t> order;
    for (int32_t card = CARD_COUNT; card >= 1; card--) order.push_back(card);
    return order;
}

// The first `count` cards of the order among `among` (not in `taken`).
std::set<int32_t> first_of(const std::vector<int32_t>& order, const std::set<int32_t>& among, size_t count)
{
    std::set<int32_t> cards;
    for (int32_t card : order)
        if (cards.size() < count && among.count(card)) cards.insert(card);
    return cards;
}

std::set<int32_t> joined(std::set<int32_t> a, const std::set<int32_t>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

TEST(Tomofuda, KarafudaComeFromThemFirstThenFromTheRestInTheOrder)
{
    const std::vector<int32_t> order = falling_order();
    struct Case {
        const char* name;
        const char* text;
        int32_t karafuda;
        std::set<int32_t> expected;
    } cases[] = {
        // あし (3): its fifteen tomofuda, the latest in the falling order first.
        {"fewer than the tomofuda", "あし", 4, {79, 78, 69, 64}},
        {"exactly the tomofuda", "あし", 15, A_CARDS_BUT_ASHI},
        {"more: then the first others of the order", "あし", 18, joined(A_CARDS_BUT_ASHI, {100, 99, 98})},
        {"every card outside", "あし", 99, all_but({3})},
        {"more than there are outside", "あし", 100, all_but({3})},
        // One card with one tomofuda, then the order.
        {"one card", "あさぼらけあ", 3, {64, 100, 99}},
        // Without tomofuda the draw is the usual one.
        {"one-syllable cards", "む,す,め", 2, {100, 99}},
        {"no card", "xyz", 3, {100, 99, 98}},
        {"all hundred", "赤,青,黄,緑,橙", 50, {}},
        {"none wanted", "あし", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_with_order(order, c.karafuda, true);
        select_card_set(c.text);
        EXPECT_EQ(cards_of(g_karafuda_flags), c.expected);
        int32_t chosen[CARD_COUNT + 1] = {};
        parse_kimariji_list(c.text, chosen);
        EXPECT_EQ(g_in_set_count, (int32_t)(cards_of(chosen).size() + c.expected.size()));
        // The choice off: the first cards of the order, as always.
        game_with_order(order, c.karafuda, false);
        select_card_set(c.text);
        EXPECT_EQ(cards_of(g_karafuda_flags), first_of(order, all_but(cards_of(chosen)), (size_t)c.karafuda));
    }
}

TEST(Tomofuda, EachShuffleDrawsADifferentFewOfThemAtRandom)
{
    // Five of the fifteen tomofuda of あし, over many shuffles: always the first five of them in
    // the shuffle, and not the same five each time.
    std::set<std::set<int32_t>> drawn;
    std::set<int32_t> first_cards;
    for (uint32_t seed = 1; seed <= 60; seed++) {
        SCOPED_TRACE(seed);
        seed_random(seed);
        std::vector<int32_t> order = order_of_file(shuffled_order_file());
        game_with_order(order, 5, true);
        select_card_set("あし");
        std::set<int32_t> karafuda = cards_of(g_karafuda_flags);
        EXPECT_EQ(karafuda, first_of(order, A_CARDS_BUT_ASHI, 5));
        drawn.insert(karafuda);
        first_cards.insert(*first_of(order, A_CARDS_BUT_ASHI, 1).begin());
    }
    EXPECT_GT(drawn.size(), 50u) << "the same few every time";
    EXPECT_GE(first_cards.size(), 10u) << "some tomofuda are never drawn first";
}

TEST(Tomofuda, TheDrawTakesNoNumberFromTheGenerator)
{
    // The karafuda follow the shuffle: choosing the cards with the tomofuda first draws no more
    // random numbers than without (nothing, outside random reading).
    for (bool tomofuda_first : {false, true}) {
        SCOPED_TRACE(tomofuda_first);
        game_with_order(falling_order(), 10, tomofuda_first);
        seed_random(9);
        select_card_set("あし");
        uint32_t next = random_below(1u << 31);
        seed_random(9);
        EXPECT_EQ(next, random_below(1u << 31));
    }
}

}  // namespace
