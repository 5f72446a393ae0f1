#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/clock.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/process.h"
#include "platform/headless/reset.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/menu.h"
#include "platform/wave_device.h"
#include "reading/export.h"
#include "reading/memorisation_timer.h"
#include "reading/preview.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "settings/adjustments.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

// The active set of the test games: three cards, in this order among cards outside the set.
static const int32_t GAME_CARDS[] = {7, 55, 3};

// A fresh game at position 0 with the test voice, the three-card set and the modes menu.
static void start_game(const char* folder, bool auto_read = false, bool random_read = false)
{
    reset_program_state(folder);
    set_reading_hold(HOLD_EXPORT, false);
    use_three_card_game(0, auto_read, random_read);
}

// A timer expires, as the message loop would deliver it; false when it was not running.
static bool fire_timer(int id)
{
    if (!headless_timer_running(id)) return false;
    on_timer(id);
    return true;
}

static std::string button() { return u8(headless_item_text(TEST_MAIN_WINDOW, ITEM_READ_BUTTON)); }

static std::string voice_file(const char* name) { return std::string(g_app_paths.base_dir) + "\\@test\\" + name; }

// Whether the sequencer is between steps as after a stop or a manual step: Idle, "詠む", menus
// enabled, no timer.
static void expect_at_rest(const std::string& where)
{
    EXPECT_EQ(g_playback_state, Idle) << where;
    EXPECT_EQ(button(), u8("詠む")) << where;
    EXPECT_TRUE(headless_menu_bar_enabled()) << where;
    EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ)) << where;
    EXPECT_FALSE(headless_timer_running(TIMER_START_DELAY)) << where;
}

TEST(Sequencer, ManualGameReadsEachPairOnceAndThenStops)
{
    start_game("seq-manual");
    struct {
        ClipId simonoku, kaminoku;
        const char* position_file;
        const char* title;
    } steps[] = {
        {{0, 2}, {7, 1}, "001", "ひなれこた ( 1 / 3 ) "},
        {{7, 2}, {55, 1}, "002", "ひなれこた ( 2 / 3 ) "},
        {{55, 2}, {3, 1}, "003", "ひなれこた ( 3 / 3 ) "},
    };
    int step = 0;
    for (auto& s : steps) {
        std::string where = "step " + std::to_string(++step);
        size_t before = headless_wave_writes().size();
        press_read();
        // The start delay runs; nothing plays yet.
        uint32_t delay = 0;
        EXPECT_TRUE(headless_timer_running(TIMER_START_DELAY, &delay)) << where;
        EXPECT_EQ(delay, 500u) << where;
        EXPECT_EQ(g_playback_state, ReadingSimonoku) << where;
        EXPECT_EQ(button(), u8("中断")) << where;
        EXPECT_FALSE(headless_menu_bar_enabled()) << where;
        EXPECT_EQ(headless_wave_writes().size(), before) << where;

        EXPECT_TRUE(fire_timer(TIMER_START_DELAY)) << where;
        EXPECT_FALSE(headless_timer_running(TIMER_START_DELAY)) << where;
        std::vector<ClipId> expected = {s.simonoku, s.kaminoku};
        EXPECT_EQ(describe(clips_written(before)), describe(expected)) << where;
        EXPECT_EQ(headless_wave_playing(), (std::vector<int>{SIMONOKU_HEADER, KAMINOKU_HEADER})) << where;

        finish_wave_buffer();
        EXPECT_EQ(g_playback_state, ReadingKaminoku) << where;
        EXPECT_EQ(g_reading_position, step - 1) << where;
        finish_wave_buffer();
        EXPECT_EQ(g_reading_position, step) << where;
        EXPECT_EQ(read_text(g_app_paths.position_path), s.position_file) << where;
        EXPECT_EQ(window_title(), u8(s.title)) << where;
        expect_at_rest(where);
        // The completed step unprepares both headers and leaves the device open and idle: the
        // game's steps all play on the device opened once, a wireless speaker's link never
        // sleeping between them.
        EXPECT_TRUE(wave_device_is_open()) << where;
        EXPECT_EQ(headless_wave_opens(), 1) << where;
        EXPECT_EQ(headless_wave_closes(), 0) << where;
        const std::vector<int>& unprepares = headless_wave_unprepares();
        for (int header : {KAMINOKU_HEADER, SIMONOKU_HEADER})
            EXPECT_NE(std::find(unprepares.end() - (WAVE_HEADER_COUNT - 1), unprepares.end(), header), unprepares.end())
                << where;
    }

    // The end of the game: the lower verse of the last card is never read.
    size_t writes = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(headless_wave_writes().size(), writes);
    EXPECT_EQ(g_reading_position, 3);
    EXPECT_EQ(read_text(g_app_paths.position_path), "003");
    EXPECT_EQ(window_title(), u8("ひなれこた ( 3 / 3 ) "));
    expect_at_rest("after the last step");
    EXPECT_TRUE(headless_shown_boxes().empty());
}

// After a completed step the device stays open and idle. Every other sound (a try, a verse read
// again, a preview, the memorisation chime) closes it first and opens the device for itself, and
// ends with its own notices: none waits for a notice of the idle device, and none of the step's
// notices is taken for its own. (A shuffle leaves it open: see the tests of what a change
// prepares at once.)
TEST(Sequencer, EverySoundButTheNextStepClosesTheIdleDeviceAndEndsWithItsOwnNotices)
{
    struct {
        const char* what;
        int buffers;  // what it writes; 0: it plays nothing
        PlaybackState playing;
    } cases[] = {
        {"試す", 2, Trying},
        {"もう一度", 1, ReadingAgain},
        {"an adjustment window's ♪", 1, PreviewKaminoku},
        {"the memorisation chime", 1, Chime},
    };
    for (auto& c : cases) {
        start_game("seq-idle-others");
        g_settings.button_to_read = 0;
        press_read();
        play_wave_to_end();
        ASSERT_EQ(g_reading_position, 1) << c.what;
        ASSERT_TRUE(wave_device_is_open()) << c.what;
        size_t before = headless_wave_writes().size();

        std::string what = c.what;
        if (what == "試す") try_reading_settings(g_settings);
        else if (what == "もう一度") read_again();
        else if (what == "an adjustment window's ♪") press_preview(false);
        else play_chime(memorisation_chime().data(), (uint32_t)memorisation_chime().size(), CHIME_RATE);

        EXPECT_EQ(headless_wave_closes(), 1) << c.what << ": the idle device was not closed first";
        EXPECT_EQ(headless_wave_opens(), c.buffers > 0 ? 2 : 1) << c.what;
        EXPECT_EQ(headless_wave_writes().size() - before, (size_t)c.buffers) << c.what;
        EXPECT_EQ(wave_buffers_pending(), c.buffers) << c.what;
        EXPECT_EQ(g_playback_state, c.playing) << c.what;
        // Its own notices end it, and the device is closed at its end.
        play_wave_to_end();
        EXPECT_EQ(g_playback_state, Idle) << c.what;
        EXPECT_EQ(wave_buffers_pending(), 0) << c.what;
        EXPECT_FALSE(wave_device_is_open()) << c.what;
    }
}

// Without a start delay the verses go to the device first; the button's text and the grayed bar
// are drawn after them, in the same press (the menus themselves are grayed before the step is
// prepared, so that none opens meanwhile).
TEST(Sequencer, APressPutsTheSoundOutBeforeWhatThePlayersSee)
{
    const std::vector<std::string> started = {"menus grayed", "wave open", "wave write 1", "wave write 0",
                                              "text 1101 中断", "menu redraw"};
    struct {
        const char* name;
        bool step_before, refuse_writes;
        std::vector<std::string> effects;
    } cases[] = {
        {"a press after a completed step (its pair prepared, the device open and idle)", true, false,
         {"menus grayed", "wave write 1", "wave write 0", "text 1101 中断", "menu redraw"}},
        {"the first press (its pair prepared within the press)", false, false, started},
        {"a press whose verses the device refuses: the step ends at once", false, true,
         {"menus grayed", "wave open", "menus enabled", "menu redraw", "wave close", "text 1101 詠む"}},
    };
    for (auto& c : cases) {
        start_game("seq-sound-first");
        g_settings.button_to_read = 0;
        if (c.step_before) {
            press_read();
            play_wave_to_end();
            ASSERT_EQ(g_reading_position, 1) << c.name;
        }
        headless_wave_fail_write(c.refuse_writes);
        size_t before = headless_effects().size();
        press_read();
        std::vector<std::string> effects(headless_effects().begin() + before, headless_effects().end());
        std::vector<std::string> expected = c.effects;
        for (std::string& effect : effects) effect = u8(effect);
        for (std::string& effect : expected) effect = u8(effect);
        EXPECT_EQ(effects, expected) << c.name;
    }
}

TEST(Sequencer, EndOfAStepPreparesTheNextPair)
{
    start_game("seq-ahead");
    g_settings.button_to_read = 0;
    press_read();
    play_wave_to_end();
    ASSERT_EQ(g_reading_position, 1);
    // The files of the next step go away; it still plays, from the clips prepared at the end of
    // the previous one.
    ASSERT_TRUE(delete_file(voice_file("tv_007_2.ogg").c_str()));
    ASSERT_TRUE(delete_file(voice_file("tv_055_1.ogg").c_str()));
    size_t before = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(describe(clips_written(before)), describe({{7, 2}, {55, 1}}));
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST(Sequencer, AutoReadWaitsDefaultAutoreadLessThePreparationTime)
{
    struct {
        int32_t autoread;
        uint32_t tick, step;  // the tick count and its advance per call
        uint32_t period;
    } cases[] = {
        {4000, 1000, 0, 4000},
        {4000, 1000, 250, 3750},
        {100, 1000, 250, 0},        // preparing took longer than the wait
        {250, 1000, 250, 0},        // exactly as long
        {4000, 0xFFFFFFF0u, 0x20, 4000},  // the tick count wrapped: counted as no time
    };
    for (auto& c : cases) {
        std::string row = "autoread " + std::to_string(c.autoread) + " step " + std::to_string(c.step);
        start_game("seq-auto-period", true);
        g_settings.default_autoread = c.autoread;
        press_read();
        headless_set_tick(c.tick, c.step);
        play_wave_to_end();
        uint32_t period = 0;
        EXPECT_TRUE(headless_timer_running(TIMER_AUTO_READ, &period)) << row;
        EXPECT_EQ(period, c.period) << row;
    }
}

TEST(Sequencer, AutoReadGameChainsItsStepsWithoutStartDelay)
{
    start_game("seq-auto", true);
    struct {
        ClipId simonoku, kaminoku;
    } steps[] = {{{0, 2}, {7, 1}}, {{7, 2}, {55, 1}}, {{55, 2}, {3, 1}}};
    press_read();
    int step = 0;
    for (auto& s : steps) {
        std::string where = "step " + std::to_string(++step);
        // The step plays at once: no start delay.
        EXPECT_FALSE(headless_timer_running(TIMER_START_DELAY)) << where;
        EXPECT_EQ(describe(clips_written(headless_wave_writes().size() - 2)), describe({s.simonoku, s.kaminoku}))
            << where;
        play_wave_to_end();
        EXPECT_EQ(g_reading_position, step) << where;
        EXPECT_EQ(read_text(g_app_paths.position_path), "00" + std::to_string(step)) << where;
        EXPECT_EQ(g_playback_state, Idle) << where;
        EXPECT_EQ(button(), u8("中断")) << where;
        EXPECT_TRUE(headless_menu_bar_enabled()) << where;
        uint32_t period = 0;
        EXPECT_TRUE(headless_timer_running(TIMER_AUTO_READ, &period)) << where;
        EXPECT_EQ(period, 4000u) << where;
        EXPECT_TRUE(fire_timer(TIMER_AUTO_READ)) << where;
    }
    // The timer ran once more after the last step; its press found nothing to read, and the
    // button no longer says the game can be stopped.
    EXPECT_EQ(headless_wave_writes().size(), 6u);
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_EQ(button(), u8("詠む"));
    EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ));
    EXPECT_EQ(g_reading_position, 3);
}

TEST(Sequencer, AutoReadSwitchedOffDuringTheWaitEndsAfterOneMoreStep)
{
    start_game("seq-auto-off", true);
    press_read();
    play_wave_to_end();
    menu_check_item(COMMAND_AUTO_READ, false);
    EXPECT_TRUE(fire_timer(TIMER_AUTO_READ));
    // The step now waits its start delay, and ends as a manual one.
    EXPECT_TRUE(fire_timer(TIMER_START_DELAY));
    play_wave_to_end();
    EXPECT_EQ(g_reading_position, 2);
    expect_at_rest("after the step");
}

// The positions random reading draws in a set of 3 cards after seed_random(seed), in order.
static std::vector<int32_t> random_positions(uint32_t seed, int count)
{
    seed_random(seed);
    std::vector<int32_t> draws;
    for (int i = 0; i < count; i++) draws.push_back((int32_t)random_below(3) + 1);
    return draws;
}

TEST(Sequencer, RandomGameDrawsItsPositionsAndNeverEnds)
{
    // The positions the seeded generator gives: one draw for the first press, then one at the
    // end of every step (the next press reads that position without drawing).
    const uint32_t SEED = 20260101;
    std::vector<int32_t> draws = random_positions(SEED, 7);

    start_game("seq-random", false, true);
    g_settings.button_to_read = 0;
    write_text(g_app_paths.position_path, "000");
    seed_random(SEED);
    int32_t previous = 0;
    for (int step = 0; step < 6; step++) {
        std::string where = "step " + std::to_string(step + 1);
        size_t before = headless_wave_writes().size();
        press_read();
        int32_t position = draws[(size_t)step];
        ClipId simonoku = {position_to_card(previous), 2}, kaminoku = {position_to_card(position), 1};
        EXPECT_EQ(describe(clips_written(before)), describe({simonoku, kaminoku})) << where;
        play_wave_to_end();
        EXPECT_EQ(g_reading_position, position) << where;
        EXPECT_EQ(window_title(), u8("ひなれこた ( " + std::to_string(position) + " / 3 ) ")) << where;
        EXPECT_EQ(g_next_position, draws[(size_t)step + 1]) << where;
        previous = position;
    }
    EXPECT_EQ(read_text(g_app_paths.position_path), "000");
}

TEST(Sequencer, RandomStopRedrawsOnlyBeforeTheFirstCompletedStep)
{
    const uint32_t SEED = 77;
    std::vector<int32_t> draws = random_positions(SEED, 3);

    start_game("seq-random-stop", false, true);
    g_settings.button_to_read = 0;
    seed_random(SEED);
    // Stopped before any step completed: the next press draws anew.
    press_read();
    EXPECT_EQ(g_next_position, draws[0]);
    press_read();
    size_t before = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(g_next_position, draws[1]);
    EXPECT_EQ(describe(clips_written(before)), describe({{0, 2}, {position_to_card(draws[1]), 1}}));
    play_wave_to_end();
    // After a completed step the position drawn at its end stays through a stop.
    press_read();
    press_read();
    before = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(g_next_position, draws[2]);
    EXPECT_EQ(describe(clips_written(before)),
              describe({{position_to_card(draws[1]), 2}, {position_to_card(draws[2]), 1}}));
}

TEST(Sequencer, RandomWithEmptySetReadsNothing)
{
    start_game("seq-random-empty", false, true);
    for (int32_t card : GAME_CARDS) g_in_set_flags[card] = 0;
    g_in_set_count = 0;
    press_read();
    EXPECT_TRUE(headless_wave_writes().empty());
    EXPECT_FALSE(headless_timer_running(TIMER_START_DELAY));
    EXPECT_EQ(g_playback_state, Idle);
}

TEST(Sequencer, StartDelayFollowsButtonToRead)
{
    struct {
        double button_to_read;
        bool auto_read;
        bool delayed;
        uint32_t period;
    } cases[] = {
        {0.5, false, true, 500},
        {0.0004, false, true, 0},
        {1.9999, false, true, 1999},  // truncated, not rounded
        {1e12, false, true, 2147483647},  // the longest period a timer takes, not a wrapped one
        {0.0, false, false, 0},
        {-1.0, false, false, 0},
        {0.5, true, false, 0},  // auto-read skips the start delay
    };
    for (auto& c : cases) {
        std::string row = "BUTTON_TO_READ " + std::to_string(c.button_to_read) + " auto " + std::to_string(c.auto_read);
        start_game("seq-delay", c.auto_read);
        g_settings.button_to_read = c.button_to_read;
        press_read();
        uint32_t period = 0;
        EXPECT_EQ(headless_timer_running(TIMER_START_DELAY, &period), c.delayed) << row;
        if (c.delayed) {
            EXPECT_EQ(period, c.period) << row;
        }
        EXPECT_EQ(headless_wave_writes().size(), c.delayed ? 0u : 2u) << row;
        EXPECT_EQ(g_playback_state, ReadingSimonoku) << row;
    }
}

TEST(Sequencer, PressInEachState)
{
    // How the state is reached from a fresh game, and what a press then does.
    enum Setup { IDLE, AUTO_WAIT, START_DELAY, LOWER_VERSE, UPPER_VERSE, PREVIEW_KAMINOKU, PREVIEW_SIMONOKU };
    enum Effect { STARTS_STEP, STOPS_STEP, IGNORED };
    struct {
        Setup setup;
        Effect effect;
        const char* name;
    } cases[] = {
        {IDLE, STARTS_STEP, "idle"},
        {AUTO_WAIT, STARTS_STEP, "auto-read wait"},
        {START_DELAY, STOPS_STEP, "start delay"},
        {LOWER_VERSE, STOPS_STEP, "lower verse playing"},
        {UPPER_VERSE, IGNORED, "upper verse playing"},
        {PREVIEW_KAMINOKU, STARTS_STEP, "kaminoku preview"},
        {PREVIEW_SIMONOKU, STARTS_STEP, "simonoku preview"},
    };
    for (auto& c : cases) {
        start_game("seq-press", c.setup == AUTO_WAIT);
        g_settings.button_to_read = c.setup == START_DELAY ? 0.5 : 0;
        int32_t position = 0;
        switch (c.setup) {
        case IDLE:
            break;
        case AUTO_WAIT:
            press_read();
            play_wave_to_end();
            position = 1;
            ASSERT_TRUE(headless_timer_running(TIMER_AUTO_READ)) << c.name;
            break;
        case START_DELAY:
        case LOWER_VERSE:
            press_read();
            break;
        case UPPER_VERSE:
            press_read();
            finish_wave_buffer();
            ASSERT_EQ(g_playback_state, ReadingKaminoku) << c.name;
            break;
        case PREVIEW_KAMINOKU:
        case PREVIEW_SIMONOKU:
            prepare_pair(0, 1);
            g_playback_state = c.setup == PREVIEW_KAMINOKU ? PreviewKaminoku : PreviewSimonoku;
            open_wave_output(c.setup == PREVIEW_KAMINOKU ? KaminokuOnly : SimonokuOnly);
            break;
        }
        size_t before = headless_wave_writes().size();
        int closes = headless_wave_closes();
        PlaybackState state = g_playback_state;
        press_read();
        deliver_wave_notices();  // whatever a stop returned
        switch (c.effect) {
        case STARTS_STEP: {
            ClipId simonoku = {position_to_card(position), 2}, kaminoku = {position_to_card(position + 1), 1};
            EXPECT_EQ(describe(clips_written(before)), describe({simonoku, kaminoku})) << c.name;
            EXPECT_EQ(g_playback_state, ReadingSimonoku) << c.name;
            EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ)) << c.name;
            EXPECT_EQ(button(), u8("中断")) << c.name;
            // The stopped preview's notice is not taken for the new step's lower verse.
            finish_wave_buffer();
            EXPECT_EQ(g_playback_state, ReadingKaminoku) << c.name;
            finish_wave_buffer();
            EXPECT_EQ(g_reading_position, position + 1) << c.name;
            break;
        }
        case STOPS_STEP:
            EXPECT_EQ(headless_wave_writes().size(), before) << c.name;
            expect_at_rest(c.name);
            EXPECT_EQ(g_reading_position, 0) << c.name;
            EXPECT_FALSE(file_exists(g_app_paths.position_path)) << c.name;
            EXPECT_FALSE(wave_device_is_open()) << c.name;
            break;
        case IGNORED:
            EXPECT_EQ(headless_wave_writes().size(), before) << c.name;
            EXPECT_EQ(headless_wave_closes(), closes) << c.name;
            EXPECT_EQ(g_playback_state, state) << c.name;
            EXPECT_EQ(button(), u8("中断")) << c.name;
            EXPECT_FALSE(headless_menu_bar_enabled()) << c.name;
            EXPECT_EQ(headless_wave_playing(), (std::vector<int>{KAMINOKU_HEADER})) << c.name;
            break;
        }
    }
}

TEST(Sequencer, StoppedStepsNoticesAreNotCountedForTheNextStep)
{
    // The stopped step's notices: one finished before the stop or none, the rest from the reset.
    for (int finished : {0, 1}) {
        std::string row = "finished before the stop: " + std::to_string(finished);
        start_game("seq-stale");
        g_settings.button_to_read = 0;
        press_read();
        headless_wave_finish(finished);
        press_read();  // stop
        press_read();  // the same pair again
        EXPECT_EQ(describe(clips_written(2)), describe({{0, 2}, {7, 1}})) << row;
        deliver_wave_notices();
        EXPECT_EQ(g_playback_state, ReadingSimonoku) << row;
        finish_wave_buffer();
        EXPECT_EQ(g_playback_state, ReadingKaminoku) << row;
        EXPECT_EQ(g_reading_position, 0) << row;
        finish_wave_buffer();
        EXPECT_EQ(g_reading_position, 1) << row;
        expect_at_rest(row);
    }
}

TEST(Sequencer, StaleStartDelayExpiryStartsNothing)
{
    start_game("seq-stale-timer");
    press_read();
    press_read();  // stopped during the start delay
    on_timer(TIMER_START_DELAY);  // an expiry already posted before the stop
    EXPECT_TRUE(headless_wave_writes().empty());
    EXPECT_EQ(headless_wave_opens(), 0);
    expect_at_rest("after the stale expiry");
}

TEST(Sequencer, StepThatCannotPlayBothVersesEndsStopped)
{
    struct {
        const char* missing_file;  // deleted from the voice, or null
        bool refuse_writes;
        std::vector<ClipId> played;
        const char* box;  // the one message shown
        const char* why;
    } cases[] = {
        {"tv_007_1.ogg", false, {{0, 2}}, "oggファイルの読み込み失敗",
         "no upper verse: the lower one plays, its notice ends the step"},
        {"tv_000_2.ogg", false, {}, "oggファイルの読み込み失敗", "no lower verse: nothing is queued"},
        {nullptr, true, {}, "音が止まりました。音の出る機器を確かめてください。\r\n次に「詠む」を押すと、同じところを初めから詠み直します。",
         "the device refuses the writes: it has gone, and the player is told"},
    };
    for (auto& c : cases) {
        start_game("seq-missing");
        if (c.missing_file) {
            ASSERT_TRUE(delete_file(voice_file(c.missing_file).c_str())) << c.why;
        }
        headless_wave_fail_write(c.refuse_writes);
        press_read();
        EXPECT_TRUE(fire_timer(TIMER_START_DELAY)) << c.why;
        ASSERT_EQ(headless_shown_boxes().size(), 1u) << c.why;
        EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8(c.box)) << c.why;
        EXPECT_EQ(describe(clips_written()), describe(c.played)) << c.why;
        play_wave_to_end();
        // Ended as a press of "中断" would end it: the upper verse was not heard.
        expect_at_rest(c.why);
        EXPECT_EQ(g_reading_position, 0) << c.why;
        EXPECT_FALSE(file_exists(g_app_paths.position_path)) << c.why;
        EXPECT_FALSE(wave_device_is_open()) << c.why;
        EXPECT_TRUE(headless_wave_playing().empty()) << c.why;
    }
}

TEST(Sequencer, DeviceThatCannotBeOpenedIsFatal)
{
    for (bool delayed : {false, true}) {
        start_game("seq-no-device");
        g_settings.button_to_read = delayed ? 0.5 : 0;
        headless_wave_fail_open(true);
        try {
            press_read();
            if (delayed) fire_timer(TIMER_START_DELAY);
            ADD_FAILURE() << "the process went on, delayed " << delayed;
        } catch (const HeadlessProcessEnd&) {
        }
        ASSERT_EQ(headless_shown_boxes().size(), 1u) << delayed;
        EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("エラー:Waveデバイスを開けません")) << delayed;
        EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー")) << delayed;
        EXPECT_TRUE(headless_main_window_destroyed()) << delayed;
    }
}

TEST(Sequencer, NothingStartsWhileAnExportRuns)
{
    for (bool by_timer : {false, true}) {
        start_game("seq-export", true);
        press_read();
        play_wave_to_end();
        ASSERT_TRUE(headless_timer_running(TIMER_AUTO_READ));
        // Files the step would need are gone: a preparation would show a box.
        ASSERT_TRUE(delete_file(voice_file("tv_007_2.ogg").c_str()));
        free_clip_buffers(g_live_pair);
        size_t writes = headless_wave_writes().size();
        set_reading_hold(HOLD_EXPORT, true);
        if (by_timer)
            on_timer(TIMER_AUTO_READ);
        else
            press_read();
        set_reading_hold(HOLD_EXPORT, false);
        EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ)) << by_timer;
        EXPECT_FALSE(headless_timer_running(TIMER_START_DELAY)) << by_timer;
        EXPECT_EQ(headless_wave_writes().size(), writes) << by_timer;
        EXPECT_TRUE(headless_shown_boxes().empty()) << by_timer;
        EXPECT_EQ(g_reading_position, 1) << by_timer;
        EXPECT_EQ(g_next_position, 2) << by_timer;
        EXPECT_EQ(button(), u8("中断")) << by_timer;
        EXPECT_TRUE(headless_menu_bar_enabled()) << by_timer;
    }
}

// A step already under way when an export starts ends there as a stop would: neither its start
// delay's expiry nor the end notice of its upper verse, already on their way to the window, plays
// or prepares a clip, moves the position or saves it (the export leaves the order and position of
// its last game).
TEST(Sequencer, AStepUnderWayWhenAnExportStartsEndsThere)
{
    enum When { AT_THE_START_DELAY, AT_THE_END_OF_THE_UPPER_VERSE };
    for (When when : {AT_THE_START_DELAY, AT_THE_END_OF_THE_UPPER_VERSE}) {
        SCOPED_TRACE(when == AT_THE_START_DELAY ? "start delay" : "end of the upper verse");
        start_game("seq-export-step");
        g_settings.button_to_read = when == AT_THE_START_DELAY ? 0.5 : 0;
        press_read();
        if (when == AT_THE_END_OF_THE_UPPER_VERSE) finish_wave_buffer();
        // Files the next pair would need are gone: a preparation would show a box.
        ASSERT_TRUE(delete_file(voice_file("tv_055_1.ogg").c_str()));
        ASSERT_TRUE(delete_file(voice_file("tv_007_2.ogg").c_str()));
        size_t writes = headless_wave_writes().size();
        int opens = headless_wave_opens();
        end_reading_for_export();
        if (when == AT_THE_START_DELAY)
            on_timer(TIMER_START_DELAY);
        else
            deliver_wave_notices();
        EXPECT_EQ(headless_wave_writes().size(), writes);
        EXPECT_EQ(headless_wave_opens(), opens);
        EXPECT_TRUE(headless_shown_boxes().empty());
        EXPECT_EQ(g_reading_position, 0);
        EXPECT_FALSE(file_exists(g_app_paths.position_path));
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_FALSE(wave_device_is_open());
        EXPECT_EQ(button(), u8("詠む"));
        EXPECT_TRUE(headless_menu_bar_enabled());
    }
}

// The export's start ends the reading under way, whatever its state, so that the device no
// longer plays the buffers the worker is about to refill.
TEST(Sequencer, EndingTheReadingForAnExportStopsTimersAndDevice)
{
    enum State { DELAYED, PLAYING, WAITING_TO_AUTO_READ };
    for (State state : {DELAYED, PLAYING, WAITING_TO_AUTO_READ}) {
        SCOPED_TRACE(state);
        start_game("seq-export-end", state == WAITING_TO_AUTO_READ);
        g_settings.button_to_read = state == DELAYED ? 0.5 : 0;
        press_read();
        if (state == WAITING_TO_AUTO_READ) play_wave_to_end();
        end_reading_for_export();
        EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ));
        EXPECT_FALSE(headless_timer_running(TIMER_START_DELAY));
        EXPECT_FALSE(wave_device_is_open());
        EXPECT_TRUE(headless_wave_playing().empty());
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_EQ(button(), u8("詠む"));
        EXPECT_TRUE(headless_menu_bar_enabled());
        // The returned buffers' notices belong to no step.
        deliver_wave_notices();
        EXPECT_EQ(g_playback_state, Idle);
    }
}

// A lower verse sped up until nothing of it is left, with no pause: it plays as nothing (a
// frame of silence, since a device need not take an empty buffer) and the step goes on to its
// upper verse and ends as usual.
TEST(Sequencer, AStepWhoseLowerVerseIsEmptyReadsItsUpperVerse)
{
    start_game("seq-empty-verse");
    g_settings.button_to_read = 0;
    g_settings.ma_simonoku = 0;
    g_working_tables[Speed][0][1] = 300;
    press_read();
    const std::vector<HeadlessWaveWrite>& writes = headless_wave_writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].header, SIMONOKU_HEADER);
    EXPECT_EQ(writes[0].bytes, std::vector<uint8_t>(2, 0));
    EXPECT_EQ(identify_clip(writes[1].bytes.data(), writes[1].bytes.size()), (ClipId{7, 1}));
    play_wave_to_end();
    EXPECT_EQ(g_reading_position, 1);
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_EQ(button(), u8("詠む"));
}
