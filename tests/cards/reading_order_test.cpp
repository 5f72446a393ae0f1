#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/user_file.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/wave_device.h"
#include "reading/playback_state.h"
#include "reading/restart_reading.h"
#include "support/program_state.h"
#include "support/test_support.h"

// The menu item that holds random reading mode, so that tests can switch it.
static void add_random_reading_item(bool checked)
{
    HeadlessMenuItem settings;
    HeadlessMenuItem random_item;
    random_item.command = COMMAND_RANDOM_READ;
    random_item.checked = checked;
    settings.popup.push_back(random_item);
    headless_menu().push_back(settings);
}

// Removes an empty folder named the program's way (with backslashes).
static bool remove_empty_folder(std::string path)
{
#ifndef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    std::error_code failure;
    return std::filesystem::remove(path, failure);
}

// The cards of yomilist.txt's 5-byte records.
static std::vector<int32_t> cards_of_order_file(const std::string& text)
{
    std::vector<int32_t> cards;
    for (size_t i = 0; i + 5 <= text.size(); i += 5) cards.push_back(std::stoi(text.substr(i, 3)));
    return cards;
}

TEST(ReadingOrder, FreshStartWritesAShuffledPermutationAndPositionZero)
{
    reset_program_state("fresh");
    g_reading_position = 12;
    g_playback_state = ReadingKaminoku;
    ASSERT_TRUE(wave_device_open(16, 22050, 1));
    seed_random(4242);

    EXPECT_EQ(restart_reading(), 1);

    std::string order = read_text(g_app_paths.order_path);
    ASSERT_EQ(order.size(), 500u);
    for (size_t i = 0; i < 500; i += 5) EXPECT_EQ(order.substr(i + 3, 2), "\r\n") << "record " << i / 5;
    std::vector<int32_t> cards = cards_of_order_file(order);
    std::vector<int32_t> sorted = cards;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 100; i++) EXPECT_EQ(sorted[(size_t)i], i + 1);

    // The shuffle draws bounds 100 down to 2, one output each, from the seeded generator.
    std::mt19937 reference(4242);
    std::vector<int32_t> expected(100);
    for (int32_t i = 0; i < 100; i++) expected[(size_t)i] = i + 1;
    for (uint32_t i = 0; i < 99; i++) {
        uint32_t n = 100 - i;
        uint64_t limit = (uint64_t)n * (0x100000000ull / n);
        uint32_t r;
        do r = (uint32_t)reference();
        while (r >= limit);
        std::swap(expected[i], expected[i + r % n]);
    }
    EXPECT_EQ(cards, expected);
    EXPECT_EQ(g_reading_order, expected);  // read back from the file

    EXPECT_EQ(read_text(g_app_paths.position_path), "000");
    EXPECT_EQ(g_reading_position, 0);
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_FALSE(wave_device_is_open());
    EXPECT_EQ(headless_wave_closes(), 1);
    EXPECT_EQ(u8(headless_item_text(TEST_MAIN_WINDOW, ITEM_READ_BUTTON)), u8("詠む"));
    EXPECT_EQ(window_title(), u8("ひなれこた ( 0 / 100 ) "));
    EXPECT_FALSE(file_exists(user_file_temporary_path(g_app_paths.order_path)));

    // The same seed gives the same order.
    seed_random(4242);
    restart_reading();
    EXPECT_EQ(g_reading_order, expected);
}

TEST(ReadingOrder, PositionsCountOnlyCardsOfTheActiveSet)
{
    reset_program_state("positions");
    g_reading_order = {7, 50, 3, 1, 100};
    g_in_set_flags[3] = g_in_set_flags[7] = 1;
    g_in_set_count = 2;

    struct {
        int32_t position, card;
    } cards[] = {{-5, 0}, {0, 0}, {1, 7}, {2, 3}, {3, 0}};
    for (auto& c : cards) EXPECT_EQ(position_to_card(c.position), c.card) << "position " << c.position;

    struct {
        int32_t card, position;
    } positions[] = {{7, 0}, {50, 1}, {3, 1}, {1, 2}, {100, 2}, {42, -1}, {0, -1}};
    for (auto& c : positions) EXPECT_EQ(card_to_position(c.card), c.position) << "card " << c.card;

    jump_to_card(50, false);
    EXPECT_EQ(g_reading_position, 2);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 2 / 2 ) "));
    jump_to_card(50, true);
    EXPECT_EQ(g_reading_position, 1);
    jump_to_card(42, false);  // not in the order: nothing happens
    EXPECT_EQ(g_reading_position, 1);
    // Outside the set and after its last card: the game is over, not beyond its end (where the
    // title would show "( 3 / 2 )" and the read button do nothing).
    jump_to_card(100, false);
    EXPECT_EQ(g_reading_position, 2);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 2 / 2 ) "));
    EXPECT_FALSE(file_exists(g_app_paths.position_path));  // a jump is not saved
}

TEST(ReadingOrder, SavedPositionIsThreeDigitsAndSkippedInRandomMode)
{
    reset_program_state("save");
    EXPECT_EQ(save_position(7), 1);
    EXPECT_EQ(read_text(g_app_paths.position_path), "007");
    EXPECT_EQ(save_position(1234), 1);
    EXPECT_EQ(read_text(g_app_paths.position_path), "1234");

    add_random_reading_item(true);
    EXPECT_EQ(save_position(42), 1);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 42 / 100 ) "));
    EXPECT_EQ(read_text(g_app_paths.position_path), "1234");
}

// Seen: after a shuffle in random reading, yominum.txt kept the old game's position, and the next
// start resumed there in the new order.
TEST(ReadingOrder, AShuffleInRandomModeStartsANewGameOnDiskToo)
{
    reset_program_state("random-shuffle");
    write_text(g_app_paths.position_path, "042");
    add_random_reading_item(true);
    g_reading_position = 42;
    EXPECT_EQ(restart_reading(), 1);
    EXPECT_EQ(read_text(g_app_paths.position_path), "000");
    EXPECT_EQ(window_title(), u8("ひなれこた ( 0 / 100 ) "));
    // Between shuffles random reading still leaves the file alone.
    EXPECT_EQ(save_position(17), 1);
    EXPECT_EQ(read_text(g_app_paths.position_path), "000");
}

TEST(ReadingOrder, LoadsThePositionLeniently)
{
    struct {
        const char* file;  // null: no file
        int32_t position;
    } cases[] = {
        {nullptr, 0}, {"042", 42}, {"000", 0}, {"7", 7}, {"1234", 123},  // only three bytes are read
        {"abc", 0},   {"", 0},     {" 5x", 5}, {"-5", 0},                // negative: start of game
    };
    for (auto& c : cases) {
        reset_program_state("load-position");
        if (c.file) write_text(g_app_paths.position_path, c.file);
        load_position();
        EXPECT_EQ(g_reading_position, c.position) << (c.file ? c.file : "(no file)");
    }
}

TEST(ReadingOrder, LoadKeepsEachCardOnceAndDropsNumbersThatAreNoCard)
{
    struct {
        const char* name;
        std::string file;
        std::vector<int32_t> order;
    } cases[] = {
        {"normal records", "007\r\n050\r\n003\r\n", {7, 50, 3}},
        {"short last record", "007\r\n05", {7, 5}},
        {"out of range", "000\r\n101\r\n-03\r\n999\r\n042\r\n", {42}},
        {"repeated", "005\r\n006\r\n005\r\n006\r\n007\r\n", {5, 6, 7}},
        {"garbage", "abc\r\n\r\n\r\n012\r\n", {12}},
        {"empty file", "", {}},
    };
    for (auto& c : cases) {
        reset_program_state("load-order");
        write_text(g_app_paths.order_path, c.file);
        g_reading_order = {1, 2};
        load_order();
        EXPECT_EQ(g_reading_order, c.order) << c.name;
    }
    reset_program_state("load-order-missing");
    g_reading_order = {1, 2};
    load_order();
    EXPECT_TRUE(g_reading_order.empty());
    EXPECT_EQ(position_to_card(1), 0);
}

TEST(ReadingOrder, FailedWritesLeaveTheOldFilesWhole)
{
    // A folder in the way of the new files makes every rewrite fail, as a full disk or a
    // read-only folder would.
    reset_program_state("failing");
    std::string old_order;
    for (int32_t c = 100; c >= 1; c--) old_order += (c < 10 ? "00" : c < 100 ? "0" : "") + std::to_string(c) + "\r\n";
    write_text(g_app_paths.order_path, old_order);
    write_text(g_app_paths.position_path, "042");
    ASSERT_TRUE(make_folder(user_file_temporary_path(g_app_paths.order_path).c_str()));
    ASSERT_TRUE(make_folder(user_file_temporary_path(g_app_paths.position_path).c_str()));

    g_reading_position = 42;
    EXPECT_EQ(restart_reading(), 0);
    EXPECT_EQ(read_text(g_app_paths.order_path), old_order);
    EXPECT_EQ(read_text(g_app_paths.position_path), "042");
    // The game still starts again, on the order the file holds.
    EXPECT_EQ(g_reading_position, 0);
    EXPECT_EQ(g_reading_order.front(), 100);
    EXPECT_EQ(g_reading_order.size(), 100u);
    EXPECT_EQ(save_position(3), 0);
    EXPECT_EQ(read_text(g_app_paths.position_path), "042");
    // The player is told that the shuffle did not take, once; and that the position is not kept,
    // once for the shuffle's and the next save, which failed as well.
    std::vector<std::string> texts;
    for (const ShownBox& box : headless_shown_boxes()) texts.push_back(u8(box.text));
    EXPECT_EQ(texts, (std::vector<std::string>{u8(ORDER_KEPT), u8(POSITION_NOT_SAVED)}));
}

// A first start in a folder that cannot be written: there is no order on disk to keep, so the
// game follows the new shuffle, which lives as long as the program; the player is told.
TEST(ReadingOrder, AShuffleThatCannotBeSavedWhereNoneWasIsReadFromMemory)
{
    reset_program_state("unsaved-order");
    ASSERT_TRUE(make_folder(user_file_temporary_path(g_app_paths.order_path).c_str()));
    EXPECT_EQ(restart_reading(), 1);
    EXPECT_FALSE(file_exists(g_app_paths.order_path));
    std::vector<int32_t> sorted = g_reading_order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), 100u);
    for (int32_t i = 0; i < 100; i++) EXPECT_EQ(sorted[(size_t)i], i + 1);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8(ORDER_NOT_SAVED));
    EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー"));
}

// The position that cannot be saved is told once, not at every step, until a save works again.
TEST(ReadingOrder, APositionThatCannotBeSavedIsToldOnceUntilASaveWorks)
{
    reset_program_state("unsaved-position");
    std::string spare = user_file_temporary_path(g_app_paths.position_path);
    struct {
        bool blocked;
        int saved;
        size_t boxes;
    } steps[] = {{true, 0, 1}, {true, 0, 1}, {false, 1, 1}, {true, 0, 2}, {true, 0, 2}};
    int32_t position = 1;
    for (auto& step : steps) {
        SCOPED_TRACE(position);
        if (step.blocked && !path_exists(spare.c_str())) {
            ASSERT_TRUE(make_folder(spare.c_str()));
        }
        if (!step.blocked && path_exists(spare.c_str())) {
            ASSERT_TRUE(remove_empty_folder(spare));
        }
        EXPECT_EQ(save_position(position++), step.saved);
        EXPECT_EQ(headless_shown_boxes().size(), step.boxes);
    }
    EXPECT_EQ(read_text(g_app_paths.position_path), "003");
}

TEST(ReadingOrder, NextPositionFollowsOnOrIsDrawnOnceInRandomMode)
{
    reset_program_state("next");
    g_in_set_count = 20;
    g_reading_position = 5;
    choose_next_position();
    EXPECT_EQ(g_next_position, 6);
    g_reading_position = 20;
    choose_next_position();
    EXPECT_EQ(g_next_position, 21);  // past the end: the game is over

    add_random_reading_item(true);
    seed_random(99);
    std::mt19937 reference(99);
    choose_next_position();
    EXPECT_EQ(g_next_position, (int32_t)((uint32_t)reference() % 20) + 1);
    g_next_chosen = true;
    g_next_position = 13;
    choose_next_position();
    EXPECT_EQ(g_next_position, 13);
}
