// The 残り札 window: the cards of the game not yet read, with their kimariji as they stand now,
// from the order and the position alone (the draws in random reading).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "dialogs/history_dialog.h"
#include "dialogs/remaining_dialog.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/window.h"
#include "platform/window_handle.h"
#include "reading/restart_reading.h"
#include "reading/sequencer.h"
#include "support/program_state.h"
#include "support/test_support.h"

namespace {

const WindowHandle WINDOW = (WindowHandle)0x402;

// A game as the files and the menu leave it: the order begins with `first` (the other cards
// follow by number), the chosen cards and the karafuda, the position, and in random reading the
// cards drawn.
struct Game {
    const char* name;
    std::vector<int32_t> first;
    std::vector<int32_t> chosen;
    std::vector<int32_t> karafuda;
    int32_t position;
    bool random;
    std::vector<int32_t> drawn;
    const char* expected;  // UTF-8, CR LF as the window shows it
};

// Every card by number.
std::vector<int32_t> all_cards()
{
    std::vector<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++) cards.push_back(card);
    return cards;
}

// Puts the program in the game's state, with ランダム詠唱 in the menu, checked as the game asks.
void use_game(const Game& game)
{
    reset_program_state(std::string("remaining-") + game.name);
    g_reading_order = game.first;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (std::find(game.first.begin(), game.first.end(), card) == game.first.end()) g_reading_order.push_back(card);
    g_in_set_count = 0;
    for (int32_t card : game.chosen) g_in_set_flags[card] = 1, g_in_set_count++;
    for (int32_t card : game.karafuda) g_in_set_flags[card] = g_karafuda_flags[card] = 1, g_in_set_count++;
    g_reading_position = game.position;
    HeadlessMenuItem random_item, settings;
    random_item.command = COMMAND_RANDOM_READ;
    random_item.checked = game.random;
    settings.popup = {random_item};
    headless_menu() = {settings};
    for (int32_t card : game.drawn) note_random_draw(card);
}

}  // namespace

TEST(Remaining, ListsTheChosenCardsNotYetReadInTheSetMenusOrder)
{
    const Game games[] = {
        // Sizes.
        {"none", {}, {}, {}, 0, false, {}, "残り 0枚\r\n"},
        {"one", {}, {64}, {}, 0, false, {}, "残り 1枚\r\n　64番  あさぼらけう\r\n"},
        {"one-read", {64}, {64}, {}, 1, false, {}, "残り 0枚\r\n"},
        // The first syllables in the menus' order (む before あ), then the kimariji's own order;
        // 31 read shortens 64 (marked, the fixed kimariji beside it) but not 39.
        {"order", {31}, {31, 39, 64, 87}, {}, 1, false, {},
         "残り 3枚\r\n　87番  む\r\n　39番  あさじ\r\n＊64番  あさぼ (あさぼらけう)\r\n"},
        // All hundred count as in a match: 31 outside the game and not read keeps 64 long.
        {"outside", {64}, {64}, {}, 0, false, {}, "残り 1枚\r\n　64番  あさぼらけう\r\n"},
        // A karafuda is never listed, but once read it shortens the cards that shared its start.
        {"karafuda-unread", {31, 64}, {64}, {31}, 0, false, {}, "残り 1枚\r\n　64番  あさぼらけう\r\n"},
        {"karafuda-read", {31, 64}, {64}, {31}, 1, false, {}, "残り 1枚\r\n＊64番  あさぼ (あさぼらけう)\r\n"},
        // The last card of the hundred is decided at its first syllable.
        {"hundred-last", all_cards(), all_cards(), {}, 99, false, {}, "残り 1枚\r\n＊100番  も (もも)\r\n"},
        {"hundred-read", all_cards(), all_cards(), {}, 100, false, {}, "残り 0枚\r\n"},
        // A position beyond the game (a hand-edited yominum.txt) lists nothing more.
        {"beyond", {31, 64}, {31, 64}, {}, 7, false, {}, "残り 0枚\r\n"},
        // Random reading: the draws are what was read, whatever the position says; a card drawn
        // twice is gone once.
        {"random", {87, 64, 31}, {31, 64, 87}, {}, 3, true, {31, 31},
         "残り 2枚\r\n　87番  む\r\n＊64番  あさぼ (あさぼらけう)\r\n"},
        {"random-none", {87, 64, 31}, {31, 64, 87}, {}, 3, true, {},
         "残り 3枚\r\n　87番  む\r\n　31番  あさぼらけあ\r\n　64番  あさぼらけう\r\n"},
        {"random-karafuda", {87, 64, 31}, {64, 87}, {31}, 0, true, {31},
         "残り 2枚\r\n　87番  む\r\n＊64番  あさぼ (あさぼらけう)\r\n"},
    };
    for (const Game& game : games) {
        use_game(game);
        EXPECT_EQ(u8(remaining_text()), u8(game.expected)) << game.name;
    }
}

TEST(Remaining, TheWholeHundredBeforeTheFirstCard)
{
    use_game({"hundred", all_cards(), all_cards(), {}, 0, false, {}, ""});
    std::string text = u8(remaining_text());
    EXPECT_EQ(text.substr(0, text.find("\r\n")), u8("残り 100枚"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 101);
    // Nothing is marked before a card is read.
    EXPECT_EQ(text.find(u8("＊")), std::string::npos);
    // The menus' order: the seven one-syllable cards first, in their order.
    const std::string one_syllable = "　87番  む\r\n　18番  す\r\n　57番  め\r\n　22番  ふ\r\n　70番  さ\r\n　81番  ほ\r\n　77番  せ\r\n";
    EXPECT_EQ(text.substr(text.find("\r\n") + 2, u8(one_syllable).size()), u8(one_syllable));
}

namespace {

// The refreshes sent so far that the window has answered.
size_t g_answered = 0;

// The refreshes sent to the window since the last look are answered as its procedure answers
// them; then the list it shows (UTF-8).
std::string shown()
{
    const std::vector<WindowHandle>& sent = headless_refreshes();
    bool refreshed = std::find(sent.begin() + (long)g_answered, sent.end(), WINDOW) != sent.end();
    g_answered = sent.size();
    if (refreshed) refresh_remaining_window();
    return u8(headless_item_text(WINDOW, REMAINING_TEXT));
}

// One step of the reading, played to its end.
void step()
{
    press_read();
    play_wave_to_end();
}

}  // namespace

// The window follows the game while it is open: the steps, a move back, a change of cards (a
// karafuda drawn and read shortens 7 あまの, which shared あま with 12 あまつ only), a shuffle.
TEST(Remaining, FollowsTheStepsAMoveAChangeOfCardsAndAShuffle)
{
    reset_program_state("remaining-follows");
    g_answered = 0;
    use_three_card_game(0);
    g_settings.button_to_read = 0;
    remaining_window_init(WINDOW);
    const char* const all_three = "残り 3枚\r\n　55番  たき\r\n　3番  あし\r\n　7番  あまの\r\n";
    EXPECT_EQ(shown(), u8(all_three));
    step();  // the prelude and 7
    EXPECT_EQ(shown(), u8("残り 2枚\r\n　55番  たき\r\n　3番  あし\r\n"));
    step();  // 55
    EXPECT_EQ(shown(), u8("残り 1枚\r\n　3番  あし\r\n"));
    jump_to_card(7, true);
    EXPECT_EQ(shown(), u8(all_three));

    // The cards change while the window is open: the set chosen anew with one karafuda, the first
    // card of the order outside it (12), which comes first and is read like any card.
    select_card_set("あまの,たき,あし");
    set_karafuda(1);
    EXPECT_EQ(shown(), u8(all_three));
    step();  // the prelude and the karafuda 12
    EXPECT_EQ(shown(), u8("残り 3枚\r\n　55番  たき\r\n　3番  あし\r\n＊7番  あま (あまの)\r\n"));

    // A shuffle starts a new game: nothing read, nothing marked.
    restart_reading();
    EXPECT_EQ(shown(), u8(all_three));
}

// One window at a time, forgotten once closed.
TEST(Remaining, OpenedTwiceTheOpenOneComesToTheFront)
{
    reset_program_state("remaining-twice");
    g_answered = 0;
    use_three_card_game(0);
    remaining_window_init(WINDOW);
    EXPECT_TRUE(raise_open_remaining_window());
    EXPECT_EQ(headless_fronts(), std::vector<WindowHandle>{WINDOW});
    remaining_window_destroyed(WINDOW);
    EXPECT_FALSE(raise_open_remaining_window());
    headless_type(WINDOW, REMAINING_TEXT, "old");
    g_settings.button_to_read = 0;
    step();
    EXPECT_EQ(shown(), "old");
}

// Turning random reading on lists the whole set again (nothing drawn yet); off, the positions.
TEST(Remaining, FollowsRandomReadingTurnedOnAndOff)
{
    reset_program_state("remaining-random");
    g_answered = 0;
    use_three_card_game(2);
    remaining_window_init(WINDOW);
    EXPECT_EQ(shown(), u8("残り 1枚\r\n　3番  あし\r\n"));
    on_command(COMMAND_RANDOM_READ, 0);
    EXPECT_EQ(shown(), u8("残り 3枚\r\n　55番  たき\r\n　3番  あし\r\n　7番  あまの\r\n"));
    on_command(COMMAND_RANDOM_READ, 0);
    EXPECT_EQ(shown(), u8("残り 1枚\r\n　3番  あし\r\n"));
}

// Below the main window, or above it when that would leave the screen.
TEST(Remaining, OpensBelowTheMainWindowOrAboveItAtTheFootOfTheScreen)
{
    struct Case {
        WindowRect main;
        int top;
    } cases[] = {
        {{100, 100, 400, 200}, 200},
        // Below, its foot would be 200 pixels off the screen.
        {{100, 880, 400, 980}, 880 - 300},
    };
    for (const Case& c : cases) {
        reset_program_state("remaining-place");
        headless_set_window_rect(TEST_MAIN_WINDOW, c.main);
        headless_set_window_rect(WINDOW, {0, 0, 250, 300});
        remaining_window_init(WINDOW);
        WindowRect rect = window_rect(WINDOW);
        EXPECT_EQ(rect.left, c.main.left);
        EXPECT_EQ(rect.top, c.top) << c.main.top;
    }
}
