// The upper verses as they sound and the kimariji as they shorten while cards are read. The
// verse table is trusted through two checks: the shortest beginning no other card shares must be
// the card table's kimariji for every card, and the verses must be the demo voice's readings
// (which spell the particle は as it sounds, わ). Then a table of games: which cards read shorten
// which kimariji, in a match (all hundred cards may come) and within one game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cards/card_table.h"
#include "cards/upper_verses.h"
#include "support/test_support.h"

namespace {

// Flags by card number (101 entries) with the given cards set.
std::vector<int32_t> flags_of(const std::vector<int32_t>& cards)
{
    std::vector<int32_t> flags(CARD_COUNT + 1, 0);
    for (int32_t c : cards) flags[c] = 1;
    return flags;
}

// Every card but the given ones.
std::vector<int32_t> all_but(const std::vector<int32_t>& left_out)
{
    std::vector<int32_t> cards;
    for (int32_t c = 1; c <= CARD_COUNT; ++c)
        if (std::find(left_out.begin(), left_out.end(), c) == left_out.end()) cards.push_back(c);
    return cards;
}

// The cards whose upper verse begins with あ, but the given ones.
std::vector<int32_t> a_cards_but(const std::vector<int32_t>& left_out)
{
    std::vector<int32_t> cards;
    for (int32_t c : {1, 3, 7, 12, 30, 31, 39, 43, 45, 52, 56, 58, 64, 69, 78, 79})
        if (std::find(left_out.begin(), left_out.end(), c) == left_out.end()) cards.push_back(c);
    return cards;
}

// The demo voice's upper verses (UTF-8, lines parted by spaces), card 1..100 at index c - 1.
std::vector<std::string> demo_upper_verses()
{
    std::vector<std::string> verses;
    std::string text = read_text(fixture_path("demo-readings.txt"));
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
        if (line.empty() || tab == std::string::npos || second == std::string::npos) continue;
        if (line.compare(0, tab, "000") == 0) continue;  // the prelude has no kimariji
        std::string upper = line.substr(tab + 1, second - tab - 1);
        upper.erase(std::remove(upper.begin(), upper.end(), ' '), upper.end());
        verses.push_back(upper);
    }
    return verses;
}

}  // namespace

// The table itself: a verse for every card, hiragana only (CP932 lead byte 0x82, so no space,
// katakana or ASCII slipped in), each far enough to decide the card, no verse twice.
TEST(UpperVerses, EveryCardHasItsVerseInHiragana)
{
    for (int32_t card = 1; card <= CARD_COUNT; ++card) {
        const char* verse = upper_verse_of(card);
        ASSERT_NE(verse, nullptr) << "card " << card;
        size_t n = strlen(verse);
        EXPECT_GE(n, 14u) << "card " << card << ": " << u8(verse);
        EXPECT_EQ(n % 2, 0u) << "card " << card << ": " << u8(verse);
        for (size_t i = 0; i + 1 < n; i += 2) {
            unsigned char lead = (unsigned char)verse[i], trail = (unsigned char)verse[i + 1];
            EXPECT_TRUE(lead == 0x82 && trail >= 0x9F && trail <= 0xF1)
                << "card " << card << " syllable " << i / 2 << ": " << u8(verse);
        }
        for (int32_t other = 1; other < card; ++other)
            EXPECT_STRNE(verse, upper_verse_of(other)) << "cards " << other << " and " << card;
    }
    EXPECT_EQ(upper_verse_of(0), nullptr);
    EXPECT_EQ(upper_verse_of(CARD_COUNT + 1), nullptr);
}

// The self-check: nothing read, every card is decided exactly at the card table's kimariji.
TEST(UpperVerses, NothingReadGivesTheCardTablesKimariji)
{
    std::vector<int32_t> none = flags_of({});
    for (int32_t card = 1; card <= CARD_COUNT; ++card) {
        EXPECT_EQ(u8(current_kimariji(card, none.data())), u8(CARD_TABLE[card - 1])) << "card " << card;
        EXPECT_EQ(u8(current_kimariji(card, nullptr)), u8(CARD_TABLE[card - 1])) << "card " << card;
    }
}

// The verses are the demo voice's readings, but for the particle は, which the card table keeps
// as written (ひとは, いまは, よのなかは) and the readings spell as spoken (ひとわ, ...). The
// cards where that happens, with how often in the verse; any other difference is a fault.
TEST(UpperVerses, AreTheDemoVoicesReadingsButForTheParticleHa)
{
    const std::map<int32_t, int> particle_ha = {
        {8, 1},  {9, 1},  {10, 1}, {24, 1}, {28, 1}, {32, 1}, {35, 2}, {36, 1}, {37, 1}, {40, 1},
        {41, 1}, {44, 1}, {45, 1}, {49, 1}, {51, 1}, {52, 1}, {53, 1}, {54, 1}, {55, 1}, {62, 1},
        {63, 1}, {69, 1}, {72, 1}, {82, 1}, {85, 1}, {86, 1}, {92, 1}, {93, 1}, {98, 1},
    };
    const std::string HA = u8("は"), WA = u8("わ");
    std::vector<std::string> demo = demo_upper_verses();
    ASSERT_EQ(demo.size(), (size_t)CARD_COUNT);
    for (int32_t card = 1; card <= CARD_COUNT; ++card) {
        std::string ours = u8(upper_verse_of(card));
        const std::string& theirs = demo[card - 1];
        ASSERT_EQ(ours.size(), theirs.size()) << "card " << card << ": " << ours << " / " << theirs;
        int ha_as_wa = 0;
        for (size_t i = 0; i < ours.size(); i += 3) {  // hiragana are three bytes in UTF-8
            std::string a = ours.substr(i, 3), b = theirs.substr(i, 3);
            if (a == HA && b == WA) ++ha_as_wa;
            else EXPECT_EQ(a, b) << "card " << card << ": " << ours << " / " << theirs;
        }
        auto expected = particle_ha.find(card);
        EXPECT_EQ(ha_as_wa, expected == particle_ha.end() ? 0 : expected->second) << "card " << card << ": " << ours;
    }
}

// A table of games in a match: after the cards read, the card's kimariji. Every card not read
// counts, whether or not it belongs to any game.
TEST(CurrentKimariji, ShortensAsTheCardsSharingABeginningAreRead)
{
    struct Case {
        const char* what;
        std::vector<int32_t> read;
        int32_t card;
        const char* kimariji;
    };
    const std::vector<Case> cases = {
        // Two cards that share five syllables.
        {"nothing read", {}, 64, "あさぼらけう"},
        {"after 31", {31}, 64, "あさぼ"},
        {"after 64", {64}, 31, "あさぼ"},
        {"after an unrelated card", {1}, 64, "あさぼらけう"},
        // The card's own entry is ignored: it was read or it is being read.
        {"64 itself read", {64}, 64, "あさぼらけう"},
        {"31 and 64 read", {31, 64}, 64, "あさぼ"},
        // One-syllable cards are decided already: reading another changes nothing.
        {"87 read, 18", {87}, 18, "す"},
        {"87 read, 22", {87}, 22, "ふ"},
        {"87 read, 57", {87}, 57, "め"},
        {"87 read, 70", {87}, 70, "さ"},
        {"87 read, 77", {87}, 77, "せ"},
        {"87 read, 81", {87}, 81, "ほ"},
        // Three ち cards: one read shortens the other only as far as the third allows.
        {"after 17", {17}, 75, "ちぎりお"},
        {"after 42", {42}, 75, "ちぎ"},
        {"after 17 and 42", {17, 42}, 75, "ち"},
        // The six-syllable pairs.
        {"after 76", {76}, 11, "わた"},
        {"after 50", {50}, 15, "きみ"},
        // Every card of a first syllable but one read: the last is decided at it.
        {"all あ but 7", a_cards_but({7}), 7, "あ"},
        {"all あ but 7 and 12", a_cards_but({7, 12}), 7, "あまの"},
        {"all あ but 7 and 1", a_cards_but({7, 1}), 7, "あま"},
        {"65 of the two う", {65}, 74, "う"},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> read = flags_of(c.read);
        EXPECT_EQ(u8(current_kimariji(c.card, read.data())), u8(c.kimariji)) << c.what << ", card " << c.card;
    }
}

// Every card read but the one: each card is decided at its first syllable; and cards outside
// 1..100 have none.
TEST(CurrentKimariji, EveryOtherCardReadLeavesTheFirstSyllable)
{
    std::vector<int32_t> all = flags_of(all_but({}));
    for (int32_t card = 1; card <= CARD_COUNT; ++card)
        EXPECT_EQ(u8(current_kimariji(card, all.data())), u8(std::string(CARD_TABLE[card - 1], 2))) << "card " << card;
    EXPECT_EQ(current_kimariji(0, all.data()), "");
    EXPECT_EQ(current_kimariji(CARD_COUNT + 1, nullptr), "");
    EXPECT_EQ(current_kimariji(-1, nullptr), "");
}

// Through a whole shuffled match, each card's kimariji is a beginning of its fixed one and never
// grows, and the form within a game of all hundred cards gives the same.
TEST(CurrentKimariji, NeverGrowsDuringAMatch)
{
    std::vector<int32_t> order = all_but({});
    std::mt19937 random(39);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<int32_t> read = flags_of({}), every = flags_of(all_but({}));
    std::vector<std::string> before(CARD_COUNT + 1);
    for (int32_t card = 1; card <= CARD_COUNT; ++card) before[card] = CARD_TABLE[card - 1];
    for (int32_t next : order) {
        read[next] = 1;
        for (int32_t card = 1; card <= CARD_COUNT; ++card) {
            std::string now = current_kimariji(card, read.data());
            EXPECT_EQ(before[card].compare(0, now.size(), now), 0) << "card " << card << ": " << u8(now);
            EXPECT_EQ(u8(current_kimariji_in_game(card, read.data(), every.data())), u8(now)) << "card " << card;
            before[card] = now;
        }
    }
}

// Within one game only its cards not yet read count: cards outside the game (karafuda among
// them) never lengthen a kimariji.
TEST(CurrentKimariji, WithinAGameCountsOnlyItsCards)
{
    struct Case {
        const char* what;
        std::vector<int32_t> game, read;
        int32_t card;
        const char* kimariji;
    };
    const std::vector<Case> cases = {
        {"31 and 64, nothing read", {31, 64}, {}, 64, "あさぼらけう"},
        {"31 and 64, 31 read", {31, 64}, {31}, 64, "あ"},
        {"a card read outside the game", {31, 64}, {39}, 64, "あさぼらけう"},
        {"1 and 64", {1, 64}, {}, 64, "あさ"},
        {"1 and 64, 1 read", {1, 64}, {1}, 64, "あ"},
        {"1, 79 and 64", {1, 64, 79}, {}, 1, "あきの"},
        {"1, 79 and 64, 79 read", {1, 64, 79}, {79}, 1, "あき"},
        // The card's own entries are ignored, in the game or not, read or not.
        {"64 alone", {64}, {}, 64, "あ"},
        {"64 outside the game", {31}, {}, 64, "あさぼらけう"},
        {"64 read", {31, 64}, {64}, 64, "あさぼらけう"},
        {"an empty game", {}, {}, 64, "あ"},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> game = flags_of(c.game), read = flags_of(c.read);
        EXPECT_EQ(u8(current_kimariji_in_game(c.card, read.data(), game.data())), u8(c.kimariji))
            << c.what << ", card " << c.card;
    }
    // No game flags: a game of no card, never all hundred.
    EXPECT_EQ(u8(current_kimariji_in_game(64, nullptr, nullptr)), u8("あ"));
    EXPECT_EQ(current_kimariji_in_game(0, nullptr, nullptr), "");
}

TEST(CurrentKimariji, ChangedOnlyWhenShorterThanTheFixedOne)
{
    struct Case {
        int32_t card;
        const char* kimariji;
        bool changed;
    };
    const Case cases[] = {
        {64, "あさぼ", true},   {64, "あさぼらけう", false}, {87, "む", false},
        {75, "ち", true},       {0, "", false},              {CARD_COUNT + 1, "あ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kimariji_changed(c.card, c.kimariji), c.changed) << "card " << c.card << ": " << u8(c.kimariji);
}
