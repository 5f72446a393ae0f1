// Kimariji text: parsing into flags, formatting back, the card order, and the properties of the
// card table and the built-in groups that both rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "support/test_support.h"

// Checks the text form of card selections by moving between three shapes: a sorted list of card
// numbers, an array of flags indexed by card number, and CP932 text with two bytes to a syllable.
// The small helpers convert between these, so a test states its cases as lists and compares lists.
// Parsing and formatting are first tested apart on fixed cases, then chained in random round
// trips, where the formatter's output is parsed again and must give the same cards. The last tests
// pin what both directions build on: the comparison function, the lengths and prefixes in the card
// table, and the contents of the built-in groups.
typedef std::vector<int32_t> Cards;
// Indexed directly by card number, hence the extra element; slot 0 belongs to no card.
typedef std::array<int32_t, CARD_COUNT + 1> Flags;

// A card listed twice just sets its flag twice. The index is not checked, so the numbers must lie
// within 0..CARD_COUNT.
static Flags flags_of(const Cards& cards)
{
    Flags flags{};
    for (int32_t c : cards) flags[c] = 1;
    return flags;
}

// Scanning upwards makes the result sorted and free of duplicates, so the lists it is compared
// with must be sorted too. Any nonzero flag counts as selected, and slot 0 is skipped.
static Cards cards_of(const Flags& flags)
{
    Cards cards;
    for (int32_t c = 1; c <= CARD_COUNT; ++c)
        if (flags[c]) cards.push_back(c);
    return cards;
}

// The cards a text selects, in card-number order.
static Cards parsed(const std::string& text)
{
    Flags flags{};
    parse_kimariji_list(text.c_str(), flags.data());
    return cards_of(flags);
}

static std::string formatted(const Cards& cards)
{
    Flags flags = flags_of(cards);
    std::string out;
    format_kimariji_list(out, flags.data());
    return out;
}

// Card numbers start at 1 and the table at 0, so card 1 is entry 0.
static std::string kimariji(int32_t c) { return CARD_TABLE[c - 1]; }
static std::string first_syllable(int32_t c) { return kimariji(c).substr(0, 2); }

// How many cards begin with each first syllable.
static std::map<std::string, int> first_syllable_counts()
{
    std::map<std::string, int> counts;
    for (int32_t c = 1; c <= CARD_COUNT; ++c) ++counts[first_syllable(c)];
    return counts;
}

// Counts bytes, not syllables. Kana share the lead byte 0x82, so あき and あさ have three bytes in
// common; callers halve the result, rounding down, to get the one whole syllable.
static size_t common_bytes(const std::string& a, const std::string& b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// Empty text gives no tokens, not one empty token, which matches a selection without cards. Two
// commas in a row would give an empty token, and the round-trip test rejects that by its length
// check.
static std::vector<std::string> split_commas(const std::string& text)
{
    std::vector<std::string> tokens;
    if (text.empty()) return tokens;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // After the last comma `find` returns npos; the length is then far too large and substr
        // cuts it at the end of the text, so the last token is stored before the return below.
        tokens.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return tokens;
        start = comma + 1;
    }
}

// Both lists are written in ascending order because they are compared as they stand with the
// output of cards_of.
static const Cards ONE_SYLLABLE_CARDS = {18, 22, 57, 70, 77, 81, 87};
static const Cards A_CARDS = {1, 3, 7, 12, 30, 31, 39, 43, 45, 52, 56, 58, 64, 69, 78, 79};

// Works on its own copy of `a`. The sort has to come before `unique`, which only drops equal
// neighbours, so a card present in both lists is kept once.
static Cards joined(Cards a, const Cards& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

// `g` counts from 0 in table order: 0..3 are 一..四 and 4..8 the colours 赤..橙. Sorting a copy keeps
// the parser cases independent of the order stored in the table.
static Cards group_cards(int g)
{
    const BuiltinGroup& group = BUILTIN_GROUPS[g];
    Cards cards(group.cards, group.cards + group.count);
    std::sort(cards.begin(), cards.end());
    return cards;
}

// --- Parsing --------------------------------------------------------------------------------

TEST(ParseKimarijiList, SelectsByPrefixGroupAndSeparators)
{
    struct Case {
        const char* name;
        std::string text;
        Cards cards;
    } cases[] = {
        // Prefixes in either direction.
        {"two prefixes", "あき あさ", {1, 31, 39, 64, 79}},
        {"one syllable selects its family", "あ", A_CARDS},
        {"shared five syllables", "あさぼらけ", {31, 64}},
        {"token longer than the kimariji", "あきのたの", {1}},
        {"a whole one-syllable kimariji", "す", {18}},
        {"nothing fits", "xyz", {}},
        {"empty", "", {}},
        {"only separators", " ,\t\r\n　", {}},
        {"the same card twice", "あきの,あきの", {1}},
        {"a token and its prefix", "あき あきの", {1, 79}},
        // Built-in groups, compared whole.
        {"group and prefix", "一 あ", joined(ONE_SYLLABLE_CARDS, A_CARDS)},
        {"group 四", "四", group_cards(3)},
        {"group 橙 after a comma", ",橙", group_cards(8)},
        {"two groups overlap once", "赤 二", joined(group_cards(4), group_cards(1))},
        {"group name doubled is no name", "一一", {}},
        {"group name glued to a kimariji", "赤あき", {}},
        {"first byte of a group name", "\x90", {}},  // of 赤 and 青
        // The separator bytes, each on its own.
        {"full-width space in front", "　あし", {3}},
        {"lead byte of 、 separates, its second byte starts a token", "あき、あし", {1, 79}},
        {"half-width at sign", "あき@あし", {1, 3, 79}},
        {"lead byte right before the end", "あし\x81", {3}},
        {"second byte of the full-width space alone", "\x40あし", {3}},
        {"runs of mixed separators", "む\r\n\t ,,　　す", {18, 87}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + u8(c.text));
        Flags flags;
        // Starting with every flag set shows that the parser clears the cards it does not select,
        // rather than only adding to what is there.
        flags.fill(1);
        flags[0] = -7;  // index 0 is never touched
        int32_t count = parse_kimariji_list(c.text.c_str(), flags.data());
        EXPECT_EQ(cards_of(flags), c.cards);
        // The return value counts distinct cards, not tokens: あきの,あきの gives 1.
        EXPECT_EQ(count, (int32_t)c.cards.size());
        EXPECT_EQ(flags[0], -7);
        for (int32_t card = 1; card <= CARD_COUNT; ++card) EXPECT_TRUE(flags[card] == 0 || flags[card] == 1);
        // With a null array the parser only counts, and must reach the same number.
        EXPECT_EQ(parse_kimariji_list(c.text.c_str(), nullptr), (int32_t)c.cards.size());
    }
}

TEST(ParseKimarijiList, OnlyTheListedBytesSeparate)
{
    // Between あし and す a separator gives two tokens (cards 3 and 18); any other byte glues
    // them into one token that still begins with the whole kimariji あし (card 3 alone).
    const char separators[] = {0x2C, 0x20, 0x09, 0x0D, 0x0A, (char)0x81, 0x40};
    // Includes 0x80 and 0x82, the neighbours of the separator 0x81, so that a range test in place
    // of an exact one would show. The casts are needed because a constant above 0x7F does not fit
    // a signed char and is an error inside braces.
    const char others[] = {'.', ';', '/', '\\', 'A', '_', 0x7F, (char)0x80, (char)0x82, (char)0x9F, (char)0xFC};
    for (char b : separators) {
        // Going through unsigned char prints 0x81 as 81; a signed char would be sign-extended to
        // ffffff81.
        SCOPED_TRACE(testing::Message() << "separator 0x" << std::hex << (int)(unsigned char)b);
        EXPECT_EQ(parsed(std::string("あし") + b + "す"), (Cards{3, 18}));
    }
    for (char b : others) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << (int)(unsigned char)b);
        EXPECT_EQ(parsed(std::string("あし") + b + "す"), (Cards{3}));
    }
}

TEST(ParseKimarijiList, LongTextIsReadToItsTerminatorAndNoFurther)
{
    // Well past the 2047 bytes of an edit control, with tokens before and after that mark; the
    // bytes after the terminator would select cards 3 and 18 if they were read.
    std::string text;
    while (text.size() < 1500) text += "あき,　";
    while (text.size() < 4000) text += " \t\r\n";
    // The filler is 215 runs of 7 bytes (1505), then 624 runs of 4, so this token starts at byte
    // 4001 and card 76 is found only if the whole text is read.
    text += "わたのはらこ";
    std::string buffer = text + '\0' + "あし す";
    // strlen stops at the embedded terminator, so this measures the part meant to be read and not
    // the whole buffer.
    ASSERT_GT(strlen(buffer.c_str()), 2047u);
    Flags flags{};
    EXPECT_EQ(parse_kimariji_list(buffer.c_str(), flags.data()), 3);
    EXPECT_EQ(cards_of(flags), (Cards{1, 76, 79}));

    // The terminator inside a token (わたのは, cards 11 and 76, not わたのはらこ) and right after
    // a lead byte.
    std::string cut = text.substr(0, text.size() - 4) + '\0' + "らこ";
    EXPECT_EQ(parse_kimariji_list(cut.c_str(), flags.data()), 4);
    EXPECT_EQ(cards_of(flags), (Cards{1, 11, 76, 79}));
    // A parser that took the lead byte 0x81 and the byte after it as one character would step over
    // the terminator here and pick up す, card 18.
    std::string trailing = text + "\x81" + '\0' + "す";
    // Card 11 is still set in `flags` from the call before, so the expected list also needs that
    // flag to be cleared.
    EXPECT_EQ(parse_kimariji_list(trailing.c_str(), flags.data()), 3);
    EXPECT_EQ(cards_of(flags), (Cards{1, 76, 79}));
}

// --- Formatting -----------------------------------------------------------------------------

TEST(FormatKimarijiList, ShortestTokensInFirstSyllableOrder)
{
    Cards all;
    for (int32_t c = 1; c <= CARD_COUNT; ++c) all.push_back(c);
    // A token is cut as short as it can be without taking in a card that is not selected. Cards 31
    // and 64 become あさぼ, because あさ would also take card 39 (あさじ); once 39 is selected as well, あさ
    // is enough. Tokens follow the card order and not the card numbers, so わた comes before あさぼ.
    struct Case {
        const char* name;
        Cards cards;
        std::string text;
    } cases[] = {
        {"no card", {}, ""},
        {"the whole set", all, "む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か,み,た,こ,お,わ,な,あ"},
        {"group 一", group_cards(0), "む,す,め,ふ,さ,ほ,せ"},
        {"group 二", group_cards(1), "う,つ,し,も,ゆ"},
        {"group 三", group_cards(2), "い,ち,ひ,き"},
        {"group 四", group_cards(3), "は,や,よ,か"},
        {"group 赤", group_cards(4),
         "ふ,うら,つく,しの,もろ,やまざ,よのなかよ,かく,かぜを,たか,たご,たち,たれ,こぬ,おと,なが,なげけ,あきの,ありま"},
        {"two families of two", {31, 64, 11, 76}, "わた,あさぼ"},
        {"one card", {1}, "あきの"},
        {"a family of two", {1, 79}, "あき"},
        {"two prefixes", {1, 31, 39, 64, 79}, "あき,あさ"},
        {"a six-syllable card alone", {11}, "わたのはらや"},
        {"one card of a five-syllable pair", {64}, "あさぼらけう"},
        {"shared two syllables, one of them", {92}, "わがそ"},
        {"all あ but one", {1, 3, 7, 12, 30, 31, 39, 43, 45, 52, 56, 58, 64, 69, 78},
         "あい,あきの,あけ,あさ,あし,あま,あら,あり,あわ"},
        {"all but card 1", [&] { Cards a = all; a.erase(a.begin()); return a; }(),
         "む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か,み,た,こ,お,わ,な,あい,あきか,あけ,あさ,あし,"
         "あま,あら,あり,あわ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "left over";  // emptied first
        Flags flags = flags_of(c.cards);
        format_kimariji_list(out, flags.data());
        EXPECT_EQ(out, c.text) << u8(out) << " instead of " << u8(c.text);
    }
}

// The text need not come back as typed, only as the shortest text for the same cards: あきの and あきか
// select cards 1 and 79, which are all of あき, so the two tokens merge into one.
TEST(FormatKimarijiList, TextFormatsBackShortened)
{
    struct Case {
        std::string text, formatted;
    } cases[] = {
        {"あき あさ", "あき,あさ"},
        {"わたのはらや", "わたのはらや"},
        {"わたのはらや わたのはらこ", "わた"},
        {"あきの あきか", "あき"},
        {"赤 青 黄 緑 橙", "む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か,み,た,こ,お,わ,な,あ"},
        {"一 二 三 四", "む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か"},
        {"あ、あ", "あ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        EXPECT_EQ(formatted(parsed(c.text)), c.formatted) << u8(formatted(parsed(c.text)));
    }
}

TEST(FormatKimarijiList, RandomSelectionsRoundTripWithShortestSortedTokens)
{
    // The fixed seed makes a reported round repeatable. The standard leaves the algorithms of the
    // distributions open, so another library may draw different selections from it.
    std::mt19937 generator(20240501);
    // Seven densities against two kinds of selection: as 7 is odd, each density meets both kinds
    // over 14 rounds.
    const double densities[] = {0.02, 0.1, 0.3, 0.5, 0.7, 0.9, 0.98};
    Cards by_order;
    for (int32_t c = 1; c <= CARD_COUNT; ++c) by_order.push_back(c);
    std::sort(by_order.begin(), by_order.end(), compare_kimariji);

    for (int round = 0; round < 3000; ++round) {
        // Half of the selections are scattered cards; the other half whole families (all cards
        // sharing some leading syllables), which are what shortened tokens stand for.
        Flags flags{};
        double density = densities[round % 7];
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int32_t c = 1; c <= CARD_COUNT; ++c) {
            if (unit(generator) >= density) continue;
            if (round % 2 == 0) {
                flags[c] = 1;
                continue;
            }
            // Both bounds are inclusive. At the full length the prefix fits card `c` alone; at one
            // syllable it takes the whole family of its first syllable.
            size_t syllables = std::uniform_int_distribution<size_t>(1, kimariji(c).size() / 2)(generator);
            std::string prefix = kimariji(c).substr(0, 2 * syllables);
            for (int32_t d = 1; d <= CARD_COUNT; ++d)
                if (kimariji(d).compare(0, prefix.size(), prefix) == 0) flags[d] = 1;
        }
        Cards selection = cards_of(flags);
        std::set<int32_t> selected(selection.begin(), selection.end());

        std::string out;
        format_kimariji_list(out, flags.data());
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << u8(out));

        Flags back;
        // Stale flags again, so that a card the parser leaves untouched shows up as an extra one.
        back.fill(1);
        EXPECT_EQ(parse_kimariji_list(out.c_str(), back.data()), (int32_t)selection.size());
        EXPECT_EQ(cards_of(back), selection);

        std::vector<std::string> tokens = split_commas(out);
        for (const std::string& token : tokens) {
            // Whole syllables, selecting only chosen cards, and one syllable less would not.
            ASSERT_TRUE(token.size() >= 2 && token.size() % 2 == 0) << u8(token);
            for (int32_t c : parsed(token)) EXPECT_TRUE(selected.count(c)) << u8(token) << " selects " << c;
            // A one-syllable token is left out, since shortening it would leave empty text.
            if (token.size() > 2) {
                Cards wider = parsed(token.substr(0, token.size() - 2));
                EXPECT_TRUE(std::any_of(wider.begin(), wider.end(), [&](int32_t c) { return !selected.count(c); }))
                    << u8(token) << " could be shorter";
            }
        }

        // Walking the selected cards in card order gives each token once, in the order written.
        std::vector<std::string> expected_order;
        for (int32_t c : by_order) {
            if (!flags[c]) continue;
            std::string own;
            for (const std::string& token : tokens)
                if (kimariji(c).compare(0, token.size(), token) == 0) own = token;
            // Stops the test here, as an empty `own` would otherwise be added to the expected
            // order.
            ASSERT_FALSE(own.empty()) << "no token for card " << c;
            // Only neighbours are merged. If the cards of one token did not lie together in card
            // order, that token would be listed twice and the comparison below would fail; a token
            // matching no selected card would be absent from the list.
            if (expected_order.empty() || expected_order.back() != own) expected_order.push_back(own);
        }
        EXPECT_EQ(tokens, expected_order);
    }
}

// --- Card order -----------------------------------------------------------------------------

TEST(CompareKimariji, FirstSyllableRankThenBytes)
{
    struct Case {
        int32_t a, b;
        bool before;
    } cases[] = {
        {87, 3, true},    // む before あし: the rank decides, though あ has the smaller bytes
        {3, 87, false},
        {18, 87, false},  // す after む
        {79, 1, true},    // あきか before あきの
        {1, 79, false},
        {31, 64, true},   // あさぼらけあ before あさぼらけう
        {8, 92, true},    // わがい before わがそ
        {39, 31, true},   // あさじ before あさぼらけあ: じ is 0x82 0xB6, ぼ 0x82 0xDA
        {1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " before " << c.b);
        EXPECT_EQ(compare_kimariji(c.a, c.b), c.before);
    }
}

TEST(CompareKimariji, IsAStrictTotalOrderFollowingTheFirstSyllableOrder)
{
    for (int32_t a = 1; a <= CARD_COUNT; ++a)
        for (int32_t b = 1; b <= CARD_COUNT; ++b)
            if (a != b) {
                // For two different cards exactly one direction may be true; equal answers would
                // mean a tie or a contradiction, and std::sort below relies on there being
                // neither.
                EXPECT_NE(compare_kimariji(a, b), compare_kimariji(b, a)) << a << ", " << b;
            }

    Cards order;
    for (int32_t c = 1; c <= CARD_COUNT; ++c) order.push_back(c);
    std::sort(order.begin(), order.end(), compare_kimariji);
    // Adds a syllable only when it differs from the last one added. A family torn apart by the
    // sort would therefore appear twice and make the string differ from FIRST_SYLLABLE_ORDER.
    std::string syllables;
    for (int32_t c : order)
        if (syllables.size() < 2 || syllables.compare(syllables.size() - 2, 2, first_syllable(c)) != 0)
            syllables += first_syllable(c);
    EXPECT_EQ(syllables, std::string(FIRST_SYLLABLE_ORDER)) << u8(syllables);
    for (size_t i = 1; i < order.size(); ++i)
        if (first_syllable(order[i - 1]) == first_syllable(order[i])) {
            // std::string compares char as unsigned bytes, so the kana bytes above 0x7F order by
            // their code values even where char is signed.
            EXPECT_LT(kimariji(order[i - 1]), kimariji(order[i])) << order[i - 1] << ", " << order[i];
        }
}

// --- The card table and the groups ----------------------------------------------------------

TEST(CardTable, SyllablesAndPrefixes)
{
    std::map<size_t, int> by_length;
    for (int32_t c = 1; c <= CARD_COUNT; ++c) {
        std::string k = kimariji(c);
        ASSERT_TRUE(k.size() >= 2 && k.size() <= 12 && k.size() % 2 == 0) << c;
        // The lead byte 0x82 is not a separator, unlike 0x81, so no syllable of a kimariji is
        // broken up at its first byte.
        for (size_t i = 0; i < k.size(); i += 2) EXPECT_EQ((unsigned char)k[i], 0x82) << c;
        ++by_length[k.size() / 2];
    }
    // The counts add up to 100 cards.
    EXPECT_EQ(by_length, (std::map<size_t, int>{{1, 7}, {2, 42}, {3, 37}, {4, 6}, {5, 2}, {6, 6}}));

    for (int32_t a = 1; a <= CARD_COUNT; ++a) {
        size_t longest_shared = 0;  // syllables
        for (int32_t b = 1; b <= CARD_COUNT; ++b) {
            if (a == b) continue;
            size_t common = common_bytes(kimariji(a), kimariji(b));
            EXPECT_LT(common, kimariji(a).size()) << a << " is a leading part of " << b;
            longest_shared = std::max(longest_shared, common / 2);
        }
        // A kimariji ends at the first syllable that tells its card from all others. Card 1 (あきの)
        // shares 5 bytes with card 79 (あきか), which is 2 whole syllables, so it needs 3.
        EXPECT_EQ(kimariji(a).size() / 2, longest_shared + 1) << "card " << a;
    }
}

TEST(CardTable, FirstSyllablesAndTheirCounts)
{
    // 27 distinct first syllables, and the order lists each once with the counts the groups
    // 一..四 and the formatted order are built on.
    const std::map<std::string, int> counts = first_syllable_counts();
    EXPECT_EQ(counts.size(), 27u);
    std::string order = FIRST_SYLLABLE_ORDER;
    // Stops the test on a wrong length, before the loop takes the string apart in pairs of bytes.
    ASSERT_EQ(order.size(), 54u);
    std::vector<int> along_order;
    for (size_t i = 0; i < order.size(); i += 2) {
        // A syllable that begins no card is recorded as 0, which then shows as a mismatch in the
        // list below.
        auto found = counts.find(order.substr(i, 2));
        along_order.push_back(found == counts.end() ? 0 : found->second);
    }
    // The family sizes never fall along the order, from single cards up to the 16 of あ, the same
    // number as in A_CARDS.
    EXPECT_EQ(along_order,
              (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 6, 6, 7, 7, 8, 16}));
}

TEST(BuiltinGroups, NamesCardsAndPartitions)
{
    const char* names[] = {"一", "二", "三", "四", "赤", "青", "黄", "緑", "橙"};
    std::map<std::string, int> counts = first_syllable_counts();
    std::vector<int> colour_of(CARD_COUNT + 1, 0);
    for (int g = 0; g < BUILTIN_GROUP_COUNT; ++g) {
        const BuiltinGroup& group = BUILTIN_GROUPS[g];
        SCOPED_TRACE(u8(group.name));
        EXPECT_STREQ(group.name, names[g]);
        // An assertion rather than an expectation, so a count out of range ends the test before
        // the loops below use it as an index limit.
        ASSERT_TRUE(group.count >= 1 && group.count <= 20);
        for (int i = 0; i < group.count; ++i) {
            EXPECT_TRUE(group.cards[i] >= 1 && group.cards[i] <= CARD_COUNT);
            if (i > 0) {
                // Strictly ascending numbers also rule out a card listed twice in one group.
                EXPECT_LT(group.cards[i - 1], group.cards[i]);
            }
        }
        if (g < 4) {
            // 一..四: the cards whose first syllable begins exactly 1..4 cards.
            Cards expected;
            for (int32_t c = 1; c <= CARD_COUNT; ++c)
                if (counts[first_syllable(c)] == g + 1) expected.push_back(c);
            EXPECT_EQ(group_cards(g), expected);
        } else {
            EXPECT_EQ(group.count, 20);
            for (int i = 0; i < group.count; ++i) ++colour_of[group.cards[i]];
        }
    }
    // Together with the size of 20 for each colour, this makes the five colours a partition: no
    // card is left out and none has two colours.
    for (int32_t c = 1; c <= CARD_COUNT; ++c) EXPECT_EQ(colour_of[c], 1) << "card " << c << " in the colours";
}
