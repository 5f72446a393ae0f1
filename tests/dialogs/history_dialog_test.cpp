// The 読んだ札 window: the cards read in this game, newest first, from the order and position alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/reading_order.h"
#include "cards/window_title.h"
#include "dialogs/history_dialog.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/window_handle.h"
#include "reading/restart_reading.h"
#include "reading/sequencer.h"
#include "support/program_state.h"
#include "support/test_support.h"

namespace {

const WindowHandle WINDOW = (WindowHandle)0x401;

const char CARD_7[] = "1枚目  7番  あまの\r\n    天の原 ふりさけ見れば 春日なる　三笠の山に 出でし月かも\r\n";
const char CARD_55[] = "2枚目  55番  たき\r\n    滝の音は 絶えて久しく なりぬれど　名こそ流れて なほ聞こえけれ\r\n";
const char CARD_3[] = "3枚目  3番  あし\r\n    あしびきの 山鳥の尾の しだり尾の　ながながし夜を ひとりかも寝む\r\n";
const char NOTHING_YET[] = "まだ札を読んでいません。";

// The refreshes sent so far that the window has answered (none after a reset of the program).
size_t g_answered = 0;

// A reset of the program, with no refresh answered yet.
void reset_state(const std::string& folder)
{
    reset_program_state(folder);
    g_answered = 0;
}

// The refreshes sent to the window since the last look are answered as its procedure answers
// them; then the list it shows.
std::string shown()
{
    const std::vector<WindowHandle>& sent = headless_refreshes();
    bool refreshed = std::find(sent.begin() + (long)g_answered, sent.end(), WINDOW) != sent.end();
    g_answered = sent.size();
    if (refreshed) refresh_history_window();
    return u8(headless_item_text(WINDOW, HISTORY_TEXT));
}

// The list's two lines of one of the three cards, as the n-th card read (UTF-8).
std::string shown_line_of(int n, int card)
{
    const char* tail = card == 7 ? CARD_7 : card == 55 ? CARD_55 : CARD_3;
    return u8(std::to_string(n) + (tail + 1));  // the tail's own number is one digit
}

// The list of a match reading up to the position: the cards at positions down from it.
std::string shown_positions()
{
    std::string text;
    for (int32_t position = g_reading_position; position >= 1; position--) text += shown_line_of(position, position_to_card(position));
    return text.empty() ? u8(NOTHING_YET) : text;
}

// The three-card game 7, 55, 3 with the window open, read up to the position by steps.
void read_up_to(const char* folder, int32_t position)
{
    reset_state(folder);
    use_three_card_game(0);
    history_window_init(WINDOW);
    g_settings.button_to_read = 0;
    for (int32_t i = 0; i < position; i++) {
        press_read();
        play_wave_to_end();
    }
}

}  // namespace

TEST(History, FollowsTheStepsNewestFirst)
{
    read_up_to("history-steps", 0);
    EXPECT_EQ(shown(), u8(NOTHING_YET));
    press_read();
    play_wave_to_end();
    EXPECT_EQ(shown(), u8(CARD_7));
    press_read();
    play_wave_to_end();
    EXPECT_EQ(shown(), u8(std::string(CARD_55) + CARD_7));
    // A karafuda says so.
    g_karafuda_flags[55] = 1;
    update_title(g_reading_position);
    EXPECT_EQ(shown(), u8(std::string("2枚目  55番  たき  空札") + (CARD_55 + strlen("2枚目  55番  たき")) + CARD_7));
}

TEST(History, FollowsAMoveAShuffleAndARestart)
{
    read_up_to("history-move", 2);
    // Moved back to the first card: the list is what a game read up to it holds.
    jump_to_card(7, false);
    EXPECT_EQ(shown(), u8(CARD_7));
    // A shuffle starts a new game.
    restart_reading();
    EXPECT_EQ(shown(), u8(NOTHING_YET));

    // A restart in the middle of a game lists the same cards: they come from yomilist.txt and
    // yominum.txt.
    read_up_to("history-restart", 2);
    std::string order;
    std::vector<int32_t> cards = g_reading_order;
    for (int32_t card = 1; card <= 100; card++)
        if (std::find(cards.begin(), cards.end(), card) == cards.end()) cards.push_back(card);
    for (int32_t card : cards) order += (card < 10 ? "00" : card < 100 ? "0" : "") + std::to_string(card) + "\r\n";
    write_text(g_app_paths.order_path, order);
    std::string before = shown();
    g_reading_order.clear();
    g_reading_position = 0;
    load_order();
    load_position();
    update_title(g_reading_position);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(before, u8(std::string(CARD_55) + CARD_7));
}

// One window at a time: opening it again brings the open one to the front; closed, it is forgotten
// and no longer follows the reading.
TEST(History, OpenedTwiceTheOpenOneComesToTheFront)
{
    read_up_to("history-twice", 1);
    EXPECT_TRUE(raise_open_history_window());
    EXPECT_EQ(headless_fronts(), std::vector<WindowHandle>{WINDOW});
    history_window_destroyed(WINDOW);
    EXPECT_FALSE(raise_open_history_window());
    headless_type(WINDOW, HISTORY_TEXT, "old");
    press_read();
    play_wave_to_end();
    EXPECT_EQ(shown(), "old");
}

// Seen: in random reading the list counted positions down from the one drawn last, so it showed
// cards that were never read and left out cards that were.
TEST(History, InRandomReadingListsExactlyTheCardsDrawnNewestFirst)
{
    reset_state("history-random");
    use_three_card_game(0, false, true);
    history_window_init(WINDOW);
    g_settings.button_to_read = 0;
    std::vector<int> drawn;
    for (int step = 0; step < 5; step++) {
        size_t writes = headless_wave_writes().size();
        press_read();
        play_wave_to_end();
        std::vector<ClipId> clips = clips_written(writes);
        ASSERT_EQ(clips.size(), 2u);
        drawn.push_back(clips[1].card);
    }
    std::string expected;
    for (size_t i = drawn.size(); i-- > 0;) {
        std::string line = shown_line_of(int(i + 1), drawn[i]);
        expected += line;
    }
    EXPECT_EQ(shown(), expected);

    // Turned off and on again, the list starts afresh; a shuffle starts it afresh too.
    on_command(COMMAND_RANDOM_READ, 0);
    EXPECT_FALSE(random_reading_mode());
    EXPECT_EQ(shown(), shown_positions());
    on_command(COMMAND_RANDOM_READ, 0);
    EXPECT_EQ(shown(), u8(NOTHING_YET));
    size_t writes = headless_wave_writes().size();
    press_read();
    play_wave_to_end();
    EXPECT_EQ(shown(), shown_line_of(1, clips_written(writes)[1].card));
    restart_reading();
    EXPECT_EQ(shown(), u8(NOTHING_YET));
}

namespace {

// A game as the files and the menu leave it: the order begins with `first` (the other cards
// follow by number), the game's cards (karafuda among them), the position, and in random reading
// the cards drawn.
struct KimarijiGame {
    const char* name;
    std::vector<int32_t> first;
    std::vector<int32_t> in_game;
    std::vector<int32_t> karafuda;
    int32_t position;
    bool random;
    std::vector<int32_t> drawn;
    const char* expected;  // the heading lines, newest first, each ended by "|"
};

// Puts the program in the game's state, with ランダム詠唱 in the menu, checked as the game asks.
void use_kimariji_game(const KimarijiGame& game)
{
    reset_state(std::string("history-kimariji-") + game.name);
    g_reading_order = game.first;
    for (int32_t card = 1; card <= 100; card++)
        if (std::find(game.first.begin(), game.first.end(), card) == game.first.end()) g_reading_order.push_back(card);
    g_in_set_count = 0;
    for (int32_t card : game.in_game) g_in_set_flags[card] = 1, g_in_set_count++;
    for (int32_t card : game.karafuda) g_karafuda_flags[card] = 1;
    g_reading_position = game.position;
    HeadlessMenuItem random_item, settings;
    random_item.command = COMMAND_RANDOM_READ;
    random_item.checked = game.random;
    settings.popup = {random_item};
    headless_menu() = {settings};
    for (int32_t card : game.drawn) note_random_draw(card);
}

// The list's heading lines (number, card, kimariji), each ended by "|" (Shift-JIS).
std::string headings(const std::string& text)
{
    std::string lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, 4, "    ") != 0) lines += text.substr(at, end - at) + "|";
        at = end + 2;
    }
    return lines;
}

}  // namespace

// Each card shows the kimariji it had when it was read, the fixed one beside it when that was
// longer: the cards read before it no longer count (karafuda too, since their verse was heard),
// while every card not yet read does, in the game or not.
TEST(History, EachCardShowsItsKimarijiWhenItWasRead)
{
    std::vector<int32_t> hundred;
    for (int32_t card = 1; card <= 100; card++) hundred.push_back(card);
    const KimarijiGame games[] = {
        {"31-then-64", {31, 64}, {31, 64}, {}, 2, false, {}, "2枚目  64番  あさぼ (あさぼらけう)|1枚目  31番  あさぼらけあ|"},
        {"64-then-31", {64, 31}, {31, 64}, {}, 2, false, {}, "2枚目  31番  あさぼ (あさぼらけあ)|1枚目  64番  あさぼらけう|"},
        // 31 outside the game was never read: 64 still shares あさぼらけ with it.
        {"outside", {31, 64}, {64}, {}, 1, false, {}, "1枚目  64番  あさぼらけう|"},
        // 87 む read changes none of the other one-syllable cards.
        {"one-syllable", {87, 18}, {87, 18}, {}, 2, false, {}, "2枚目  18番  す|1枚目  87番  む|"},
        {"karafuda", {31, 64}, {31, 64}, {31}, 2, false, {}, "2枚目  64番  あさぼ (あさぼらけう)|1枚目  31番  あさぼらけあ  空札|"},
        // The last of the hundred is decided at its first syllable.
        {"hundred", hundred, hundred, {}, 100, false, {}, "100枚目  100番  も (もも)|"},
        // Random reading: the draws in their order, a card drawn again read after itself as well.
        {"random", {31, 64}, {31, 64}, {}, 0, true, {64, 31, 64},
         "3枚目  64番  あさぼ (あさぼらけう)|2枚目  31番  あさぼ (あさぼらけあ)|1枚目  64番  あさぼらけう|"},
    };
    for (const KimarijiGame& game : games) {
        use_kimariji_game(game);
        std::string lines = headings(history_text());
        // The whole hundred: only the newest card is looked at.
        if (game.position == 100) lines = lines.substr(0, lines.find('|') + 1);
        EXPECT_EQ(u8(lines), u8(game.expected)) << game.name;
    }
}
