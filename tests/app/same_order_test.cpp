// 同じ順番で最初から: after its question, the game starts again in the order it has. The next
// press reads the prelude, then the same cards follow in the same order; only yominum.txt is
// written, and nothing is done while a step holds the reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/reading_order.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "reading/playback_state.h"
#include "reading/sequencer.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const char QUESTION[] = "同じ順番で、最初から読み直してよろしいですか？";
// The order of the three-card game as yomilist.txt would hold it (the file is only compared).
const char ORDER_FILE[] = "012\r\n007\r\n030\r\n055\r\n003\r\n099\r\n";

// The three-card game (7, 55, 3 in this order) read up to `position`, steps starting at the
// press, both files on disk.
void game_at(const char* folder, int32_t position, bool random_read = false)
{
    reset_program_state(folder);
    use_three_card_game(position, false, random_read);
    g_settings.button_to_read = 0;
    write_text(g_app_paths.order_path, ORDER_FILE);
    write_text(g_app_paths.position_path, "00" + std::to_string(position));
}

// One step from the press to the end of its upper verse; the clips it played.
std::vector<ClipId> step()
{
    size_t before = headless_wave_writes().size();
    press_read();
    play_wave_to_end();
    return clips_written(before);
}

// The command, its question answered.
void same_order(int answer)
{
    headless_queue_answer(answer);
    EXPECT_FALSE(on_command(COMMAND_SAME_ORDER, 0));
}

TEST(SameOrder, YesStartsTheGameAgainAndTheSameCardsFollowInTheSameOrder)
{
    game_at("same-order", 0);
    std::vector<std::string> first;
    for (int i = 0; i < 2; i++) first.push_back(describe(step()));
    ASSERT_EQ(g_reading_position, 2);
    std::vector<int32_t> order = g_reading_order;

    same_order(ANSWER_YES);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8(QUESTION));
    EXPECT_EQ(headless_shown_boxes()[0].caption, "");
    EXPECT_EQ(headless_shown_boxes()[0].style, (unsigned)BOX_YESNO);
    EXPECT_EQ(g_reading_position, 0);
    EXPECT_EQ(read_text(g_app_paths.position_path), "000");
    EXPECT_EQ(read_text(g_app_paths.order_path), ORDER_FILE) << "no shuffle";
    EXPECT_EQ(g_reading_order, order);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 0 / 3 ) "));

    // The prelude's lower verse and the first card, then the game as it went the first time.
    std::vector<std::string> again;
    for (int i = 0; i < 2; i++) again.push_back(describe(step()));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again[0], describe({{0, 2}, {7, 1}}));
    EXPECT_EQ(describe(step()), describe({{55, 2}, {3, 1}}));
    EXPECT_EQ(read_text(g_app_paths.position_path), "003");
}

TEST(SameOrder, NoOrAStepUnderWayLeavesTheGameWhereItIs)
{
    game_at("same-order-no", 2);
    same_order(ANSWER_NO);
    EXPECT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(g_reading_position, 2);
    EXPECT_EQ(read_text(g_app_paths.position_path), "002");

    // During a step (its start delay here) the command does nothing and asks nothing: the step
    // ends where it would have.
    game_at("same-order-step", 1);
    g_settings.button_to_read = 0.5;
    press_read();
    ASSERT_EQ(g_playback_state, ReadingSimonoku);
    same_order(ANSWER_YES);
    EXPECT_TRUE(headless_shown_boxes().empty());
    on_timer(TIMER_START_DELAY);
    play_wave_to_end();
    EXPECT_EQ(g_reading_position, 2);
    EXPECT_EQ(read_text(g_app_paths.position_path), "002");
}

TEST(SameOrder, RandomReadingStartsItsListAgainAndLeavesThePositionFile)
{
    game_at("same-order-random", 0, true);
    step();
    step();
    ASSERT_EQ(g_random_draws.size(), 2u);
    std::string position_file = read_text(g_app_paths.position_path);
    same_order(ANSWER_YES);
    EXPECT_EQ(g_reading_position, 0);
    EXPECT_TRUE(g_random_draws.empty());
    EXPECT_EQ(read_text(g_app_paths.position_path), position_file);
    EXPECT_EQ(read_text(g_app_paths.order_path), ORDER_FILE);
}

}  // namespace
