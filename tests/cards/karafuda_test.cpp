// Karafuda: cards from outside the active set read among it. The rule of which cards they are,
// and everything that counts or walks the cards of a game following it: the title, positions and
// jumps, random reading, a shuffle, the read-by-kimariji window and the export.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "dialogs/kimariji_dialog.h"
#include "platform/files.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/window_handle.h"
#include "reading/export.h"
#include "reading/restart_reading.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

// Cards 87 (む), 18 (す) and 57 (め).
const char THREE_CARDS[] = "む,す,め";
const std::set<int32_t> THREE = {18, 57, 87};

// The settings menu with random reading's item, checked or not.
void make_settings_menu(bool random_mode)
{
    HeadlessMenuItem random_read, settings;
    random_read.command = COMMAND_RANDOM_READ;
    random_read.checked = random_mode;
    settings.popup = {random_read};
    headless_menu() = {settings};
}

// The program's state with the reading order 100, 99, ..., 1 and the position at 0.
void reset_with_falling_order(const char* folder)
{
    reset_program_state(folder);
    make_settings_menu(false);
    for (int32_t card = CARD_COUNT; card >= 1; card--) g_reading_order.push_back(card);
    g_reading_position = 0;
}

std::set<int32_t> cards_of(const int32_t* flags)
{
    std::set<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (flags[card]) cards.insert(card);
    return cards;
}

std::set<int32_t> in_set_cards() { return cards_of(g_in_set_flags); }
std::set<int32_t> karafuda_cards() { return cards_of(g_karafuda_flags); }

std::set<int32_t> all_cards_but(const std::set<int32_t>& taken)
{
    std::set<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (!taken.count(card)) cards.insert(card);
    return cards;
}

std::set<int32_t> joined(std::set<int32_t> a, const std::set<int32_t>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The first `count` cards of the order that are not among the chosen ones.
std::set<int32_t> first_outside(const std::set<int32_t>& chosen, size_t count)
{
    std::set<int32_t> cards;
    for (int32_t card : g_reading_order)
        if (cards.size() < count && !chosen.count(card)) cards.insert(card);
    return cards;
}

std::string title_of(int position, int count)
{
    return u8("ひなれこた ( ") + std::to_string(position) + " / " + std::to_string(count) + " ) ";
}

TEST(Karafuda, TheGameIsTheChosenCardsAndTheFirstCardsOfTheOrderOutsideThem)
{
    const std::set<int32_t> all = all_cards_but({});
    struct Case {
        const char* name;
        const char* text;
        int32_t karafuda;
        std::set<int32_t> chosen, expected_karafuda;
    } cases[] = {
        {"two", THREE_CARDS, 2, THREE, {100, 99}},
        {"a chosen card is passed over", "もも", 1, {100}, {99}},
        {"none", THREE_CARDS, 0, THREE, {}},
        {"every card outside, exactly", THREE_CARDS, 97, THREE, all_cards_but(THREE)},
        {"more than there are outside", THREE_CARDS, 100, THREE, all_cards_but(THREE)},
        {"all hundred chosen", "赤,青,黄,緑,橙", 50, all, {}},
        {"nothing chosen", "xyz", 3, {}, {100, 99, 98}},
        {"below 0 in config.txt counts as 0", THREE_CARDS, -4, THREE, {}},
        {"above 100 counts as 100", THREE_CARDS, 250, THREE, all_cards_but(THREE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_with_falling_order("karafuda-rule");
        g_settings.karafuda = c.karafuda;
        select_card_set(c.text);
        std::set<int32_t> game = joined(c.chosen, c.expected_karafuda);
        EXPECT_EQ(in_set_cards(), game);
        EXPECT_EQ(g_in_set_count, (int32_t)game.size());
        EXPECT_EQ(karafuda_cards(), c.expected_karafuda);
        int32_t chosen[CARD_COUNT + 1];
        chosen_card_flags(chosen);
        EXPECT_EQ(cards_of(chosen), c.chosen);
        EXPECT_EQ(window_title(), title_of(0, (int)game.size()));
    }
}

TEST(Karafuda, PositionsAndJumpsCountThemWhereTheyStandInTheOrder)
{
    reset_with_falling_order("karafuda-positions");
    g_settings.karafuda = 2;
    select_card_set(THREE_CARDS);
    // The order runs 100, 99 (karafuda), ..., 87, ..., 57, ..., 18.
    const int32_t expected[] = {0, 100, 99, 87, 57, 18, 0};
    for (int32_t position = 0; position <= 6; position++)
        EXPECT_EQ(position_to_card(position), expected[position]) << "position " << position;
    EXPECT_EQ(card_to_position(99), 1);
    EXPECT_EQ(card_to_position(87), 2);
    EXPECT_EQ(card_to_position(98), 2);  // not read: the cards before it
    jump_to_card(57, false);
    EXPECT_EQ(g_reading_position, 4);
    EXPECT_EQ(window_title(), title_of(4, 5));
    jump_to_card(99, true);
    EXPECT_EQ(g_reading_position, 1);
}

TEST(Karafuda, ChangingTheNumberFollowsTheRuleOfChoosingASet)
{
    reset_with_falling_order("karafuda-change");
    g_settings.karafuda = 2;
    select_card_set(THREE_CARDS);
    g_reading_position = 5;

    // More karafuda: the position stays; the title shows the longer game.
    set_karafuda(10);
    EXPECT_EQ(g_settings.karafuda, 10);
    EXPECT_EQ(g_in_set_count, 13);
    EXPECT_EQ(g_reading_position, 5);
    EXPECT_EQ(window_title(), title_of(5, 13));
    EXPECT_EQ(karafuda_cards(), first_outside(THREE, 10));

    // None: the set alone, and a position beyond it starts the game again.
    set_karafuda(0);
    EXPECT_EQ(in_set_cards(), THREE);
    EXPECT_EQ(karafuda_cards(), std::set<int32_t>{});
    EXPECT_EQ(g_reading_position, 0);
    EXPECT_EQ(window_title(), title_of(0, 3));

    set_karafuda(500);
    EXPECT_EQ(g_settings.karafuda, 100);
    EXPECT_EQ(g_in_set_count, 100);

    // Random reading: a new position and next position drawn over the whole game.
    make_settings_menu(true);
    seed_random(77);
    std::mt19937 reference(77);
    set_karafuda(4);
    EXPECT_EQ(g_reading_position, (int32_t)(reference() % 7) + 1);
    EXPECT_EQ(g_next_position, (int32_t)(reference() % 7) + 1);
    EXPECT_FALSE(file_exists(g_app_paths.position_path));
}

TEST(Karafuda, RandomReadingDrawsFromTheKarafudaToo)
{
    reset_with_falling_order("karafuda-random");
    make_settings_menu(true);
    g_settings.karafuda = 2;
    seed_random(5);
    select_card_set(THREE_CARDS);
    std::set<int32_t> read;
    for (int i = 0; i < 200; i++) {
        choose_next_position();
        read.insert(position_to_card(g_next_position));
    }
    EXPECT_EQ(read, (std::set<int32_t>{18, 57, 87, 99, 100}));
}

TEST(Karafuda, AShuffleDrawsNewOnesAndReadingTheOrderAgainKeepsThem)
{
    reset_program_state("karafuda-shuffle");
    make_settings_menu(false);
    seed_random(12);
    g_settings.karafuda = 5;
    select_card_set(THREE_CARDS);
    restart_reading();
    std::set<int32_t> first = karafuda_cards();
    EXPECT_EQ(first, first_outside(THREE, 5));
    EXPECT_EQ(in_set_cards(), joined(THREE, first));
    EXPECT_EQ(window_title(), title_of(0, 8));

    restart_reading();
    std::set<int32_t> second = karafuda_cards();
    EXPECT_EQ(second, first_outside(THREE, 5));
    EXPECT_NE(second, first);
    EXPECT_EQ(in_set_cards(), joined(THREE, second));
    EXPECT_EQ(g_in_set_count, 8);

    // The same yomilist.txt read again (as at the next start) gives the same cards.
    g_reading_position = 6;
    load_order();
    EXPECT_EQ(karafuda_cards(), second);
    EXPECT_EQ(g_reading_position, 6);

    // An order that lacks cards gives fewer karafuda; the position follows the shorter game.
    std::string order;
    for (int32_t card : {87, 1, 18, 57, 2}) order += "0" + std::to_string(card / 10) + std::to_string(card % 10) + "\r\n";
    write_text(g_app_paths.order_path, order);
    load_order();
    EXPECT_EQ(karafuda_cards(), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(g_in_set_count, 5);
    EXPECT_EQ(g_reading_position, 0);
    EXPECT_EQ(window_title(), title_of(0, 5));
}

TEST(Karafuda, WithoutKarafudaReadingTheOrderTouchesNothing)
{
    // Flags set by hand, as older parts of the program and their tests do: with no karafuda, a
    // shuffle leaves the flags and the count as they were.
    reset_with_falling_order("karafuda-none");
    select_card_set(THREE_CARDS);
    g_in_set_flags[5] = 1;
    g_in_set_count = 42;
    restart_reading();
    EXPECT_EQ(in_set_cards(), joined(THREE, {5}));
    EXPECT_EQ(g_in_set_count, 42);
}

TEST(Karafuda, TheKimarijiWindowShowsOnlyTheChosenCardsAndItsOkKeepsTheGame)
{
    const WindowHandle dialog = (WindowHandle)0x105;
    reset_with_falling_order("karafuda-kimariji");
    g_settings.karafuda = 2;
    select_card_set(THREE_CARDS);
    kimariji_dialog_init(dialog);
    EXPECT_EQ(u8(headless_control(dialog, KIMARIJI_TEXT).text), u8("む,す,め"));
    kimariji_dialog_command(dialog, 1, 0);
    EXPECT_TRUE(headless_dialog_ended(dialog));
    EXPECT_EQ(in_set_cards(), (std::set<int32_t>{18, 57, 87, 99, 100}));
    EXPECT_EQ(g_in_set_count, 5);
}

TEST(Karafuda, TheExportWritesAFilePerCardOfTheGameEachGameWithItsOwn)
{
    std::string dir = reset_program_state("karafuda-export");
    make_settings_menu(false);
    use_test_voice();
    seed_random(3);
    g_settings.karafuda = 2;
    select_card_set(THREE_CARDS);
    restart_reading();
    std::string out = dir + "\\out";
    ASSERT_TRUE(make_folder(out.c_str()));
    g_export_settings = ExportSettings();
    strcpy(g_export_settings.output_folder, out.c_str());
    g_export_settings.games = 2;
    ASSERT_EQ(export_readings(), 1);

    std::set<int32_t> outside_read[2];
    for (int game = 0; game < 2; game++) {
        SCOPED_TRACE("game " + std::to_string(game));
        std::string folder = out + "\\HZNK_00" + std::to_string(game);
        std::vector<FolderEntry> entries;
        ASSERT_TRUE(list_folder(folder.c_str(), &entries));
        EXPECT_EQ(entries.size(), 5u);
        std::set<int32_t> upper_verses;
        for (int k = 1; k <= 5; k++) {
            Bytes file = read_bytes(folder + "\\yomi_00" + std::to_string(k) + ".wav");
            ASSERT_GT(file.size(), 44u);
            std::vector<ClipId> clips = clips_of(loud_segments(Bytes(file.begin() + 44, file.end())));
            ASSERT_GE(clips.size(), 2u) << k;
            upper_verses.insert(clips[1].card);
        }
        EXPECT_EQ(upper_verses.size(), 5u);
        for (int32_t card : upper_verses)
            if (!THREE.count(card)) outside_read[game].insert(card);
        EXPECT_EQ(outside_read[game].size(), 2u);
        for (int32_t card : THREE) EXPECT_EQ(upper_verses.count(card), 1u) << card;
    }
    EXPECT_NE(outside_read[0], outside_read[1]);
    // The order left is the last game's, with its karafuda.
    EXPECT_EQ(karafuda_cards(), outside_read[1]);
    g_export_settings = ExportSettings();
}

}  // namespace
