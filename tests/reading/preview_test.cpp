// The preview buttons (♪) of the adjustment windows: what each press does in every state of the
// reading, the end of a preview, a step under way, an export, a missing recording, and that what
// plays is prepared with the values just edited.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/menu.h"
#include "platform/wave_device.h"
#include "reading/export.h"
#include "reading/playback_state.h"
#include "reading/preview.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"
#include "reading/wave_output.h"
#include "settings/adjustments.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const bool LOWER = true;   // the lower row's button: the simonoku of the card read last
const bool UPPER = false;  // the upper row's button: the kaminoku of the card read next

// A game of the three-card set 7, 55, 3 at position 0 with the test voice and the modes menu.
void start_game(const char* folder, bool auto_read = false)
{
    reset_program_state(folder);
    set_reading_hold(HOLD_EXPORT, false);
    use_three_card_game(0, auto_read);
    choose_next_position();
}

// At position 1: the lower row is card 7's simonoku, the upper row card 55's kaminoku.
void move_to_position_1()
{
    g_reading_position = 1;
    choose_next_position();
}

std::string button() { return u8(headless_item_text(TEST_MAIN_WINDOW, ITEM_READ_BUTTON)); }

std::string voice_file(const char* name) { return std::string(g_app_paths.base_dir) + "\\@test\\" + name; }

// Nothing reads or waits: the read button and the menus are back, no timer runs.
void expect_no_step(const std::string& where)
{
    EXPECT_EQ(button(), u8("詠む")) << where;
    EXPECT_TRUE(headless_menu_bar_enabled()) << where;
    EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ)) << where;
    EXPECT_FALSE(headless_timer_running(TIMER_START_DELAY)) << where;
}

// The state a press of a preview button meets, reached from a fresh game.
enum Situation {
    IDLE,
    AUTO_WAIT,          // between two steps of auto-read: timer 1 runs, the button reads "中断"
    START_DELAY,        // a step prepared, its start delay pending
    LOWER_VERSE,        // a step's lower verse (and pause) playing
    UPPER_VERSE,        // a step's upper verse playing
    PREVIEW_KAMINOKU,   // the upper row's preview playing
    PREVIEW_SIMONOKU,   // the lower row's preview playing
};

const char* situation_name(Situation situation)
{
    static const char* names[] = {"idle",          "auto-read wait", "start delay",     "lower verse",
                                  "upper verse",   "kaminoku preview", "simonoku preview"};
    return names[situation];
}

// Brings a fresh game into the state, with the voice's file `missing` deleted first; returns the
// position the previews then show.
int32_t reach(Situation situation, const char* missing = nullptr)
{
    start_game("preview", situation == AUTO_WAIT);
    if (missing) EXPECT_TRUE(delete_file(voice_file(missing).c_str()));
    g_settings.button_to_read = situation == START_DELAY ? 0.5 : 0;
    switch (situation) {
    case IDLE: break;
    case AUTO_WAIT:
        press_read();
        while (!headless_wave_playing().empty()) finish_wave_buffer();
        EXPECT_TRUE(headless_timer_running(TIMER_AUTO_READ));
        EXPECT_EQ(button(), u8("中断"));
        return 1;
    case START_DELAY:
        press_read();
        EXPECT_TRUE(headless_timer_running(TIMER_START_DELAY));
        EXPECT_TRUE(headless_wave_writes().empty());
        break;
    case LOWER_VERSE:
        press_read();
        EXPECT_EQ(headless_wave_playing().front(), SIMONOKU_HEADER);
        break;
    case UPPER_VERSE:
        press_read();
        finish_wave_buffer();
        EXPECT_EQ(g_playback_state, ReadingKaminoku);
        break;
    case PREVIEW_KAMINOKU: press_preview(UPPER); break;
    case PREVIEW_SIMONOKU: press_preview(LOWER); break;
    }
    return 0;
}

}  // namespace

TEST(Preview, EachButtonInEachState)
{
    // What a press does, by the state it meets and the button: plays the button's verse alone, or
    // only stops the preview of that same verse.
    struct Case {
        Situation situation;
        bool lower;
        bool plays;
    } cases[] = {
        {PREVIEW_KAMINOKU, UPPER, false}, {PREVIEW_KAMINOKU, LOWER, true},  // switches over
        {PREVIEW_SIMONOKU, LOWER, false}, {PREVIEW_SIMONOKU, UPPER, true},  // switches over
        {IDLE, LOWER, true},              {IDLE, UPPER, true},
        {AUTO_WAIT, LOWER, true},         {AUTO_WAIT, UPPER, true},
        {START_DELAY, LOWER, true},       {START_DELAY, UPPER, true},
        {LOWER_VERSE, LOWER, true},       {LOWER_VERSE, UPPER, true},
        {UPPER_VERSE, LOWER, true},       {UPPER_VERSE, UPPER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << situation_name(c.situation) << ", " << (c.lower ? "lower" : "upper")
                                        << " button");
        int32_t position = reach(c.situation);
        size_t writes = headless_wave_writes().size();
        std::string saved = file_exists(g_app_paths.position_path) ? read_text(g_app_paths.position_path) : "none";
        press_preview(c.lower);
        // The notices of whatever was stopped arrive now and belong to no playback.
        deliver_wave_notices();
        expect_no_step("after the press");
        EXPECT_EQ(g_reading_position, position);
        EXPECT_EQ(g_next_position, position + 1);
        if (!c.plays) {
            EXPECT_EQ(headless_wave_writes().size(), writes);
            EXPECT_EQ(g_playback_state, Idle);
            EXPECT_FALSE(wave_device_is_open());
            continue;
        }
        ClipId verse = c.lower ? ClipId{position_to_card(position), 2} : ClipId{position_to_card(position + 1), 1};
        EXPECT_EQ(describe(clips_written(writes)), describe(std::vector<ClipId>{verse}));
        ASSERT_EQ(headless_wave_writes().size(), writes + 1);
        EXPECT_EQ(headless_wave_writes().back().header, c.lower ? SIMONOKU_HEADER : KAMINOKU_HEADER);
        EXPECT_EQ(headless_wave_playing().size(), 1u);
        EXPECT_EQ(g_playback_state, c.lower ? PreviewSimonoku : PreviewKaminoku);
        // Played to its end, the preview leaves the output idle and closed; nothing else follows.
        finish_wave_buffer();
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_FALSE(wave_device_is_open());
        EXPECT_EQ(headless_wave_writes().size(), writes + 1);
        expect_no_step("after the preview");
        // Neither the press nor the preview moved or saved the position.
        EXPECT_EQ(g_reading_position, position);
        EXPECT_EQ(file_exists(g_app_paths.position_path) ? read_text(g_app_paths.position_path) : "none", saved);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

TEST(Preview, PressedTwiceStopsAndAfterItsEndPlaysAgain)
{
    for (bool lower : {LOWER, UPPER}) {
        SCOPED_TRACE(lower ? "lower" : "upper");
        start_game("preview-twice");
        move_to_position_1();
        PlaybackState previewing = lower ? PreviewSimonoku : PreviewKaminoku;
        ClipId verse = lower ? ClipId{7, 2} : ClipId{55, 1};
        press_preview(lower);
        press_preview(lower);
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_FALSE(wave_device_is_open());
        EXPECT_TRUE(headless_wave_playing().empty());
        expect_no_step("stopped");

        // Pressed once more before the stopped preview's notice has arrived: that notice does not
        // end the new preview.
        press_preview(lower);
        deliver_wave_notices();
        EXPECT_EQ(g_playback_state, previewing);
        finish_wave_buffer();
        EXPECT_EQ(g_playback_state, Idle);
        // After its end has been handled, a press plays it again.
        press_preview(lower);
        EXPECT_EQ(g_playback_state, previewing);
        finish_wave_buffer();
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_EQ(describe(clips_written(0)), describe({verse, verse, verse}));
    }
}

// A step under way ends as its stop would end it: timers killed, "詠む", the menus enabled, the
// position kept; the preview then plays alone, and the stopped step's notices start nothing.
TEST(Preview, APreviewDuringAStepEndsTheStep)
{
    for (Situation situation : {START_DELAY, LOWER_VERSE, UPPER_VERSE, AUTO_WAIT}) {
        SCOPED_TRACE(situation_name(situation));
        int32_t position = reach(situation);
        if (situation != AUTO_WAIT) ASSERT_FALSE(headless_menu_bar_enabled());
        press_preview(UPPER);
        expect_no_step("at the press");
        // A start delay that had already expired when the press came starts nothing.
        on_timer(TIMER_START_DELAY);
        deliver_wave_notices();
        EXPECT_EQ(g_playback_state, PreviewKaminoku);
        EXPECT_EQ(headless_wave_playing(), (std::vector<int>{KAMINOKU_HEADER}));
        finish_wave_buffer();
        EXPECT_EQ(g_playback_state, Idle);
        expect_no_step("after the preview");
        EXPECT_EQ(g_reading_position, position);
        // The next press of the read button reads the pair that was stopped.
        size_t writes = headless_wave_writes().size();
        g_settings.button_to_read = 0;
        menu_check_item(COMMAND_AUTO_READ, false);
        press_read();
        ClipId simonoku = {position_to_card(position), 2}, kaminoku = {position_to_card(position + 1), 1};
        EXPECT_EQ(describe(clips_written(writes)), describe({simonoku, kaminoku}));
    }
}

TEST(Preview, NothingHappensWhileAnExportRuns)
{
    for (Situation situation : {IDLE, PREVIEW_KAMINOKU, LOWER_VERSE}) {
        SCOPED_TRACE(situation_name(situation));
        reach(situation);
        // The files of the pair are gone: a preparation that missed the caches would show a box.
        ASSERT_TRUE(delete_file(voice_file("tv_000_2.ogg").c_str()));
        ASSERT_TRUE(delete_file(voice_file("tv_007_1.ogg").c_str()));
        PlaybackState state = g_playback_state;
        std::vector<int> playing = headless_wave_playing();
        size_t writes = headless_wave_writes().size();
        int closes = headless_wave_closes();
        std::string text = button();
        bool menus = headless_menu_bar_enabled();
        set_reading_hold(HOLD_EXPORT, true);
        press_preview(LOWER);
        press_preview(UPPER);
        set_reading_hold(HOLD_EXPORT, false);
        EXPECT_EQ(g_playback_state, state);
        EXPECT_EQ(headless_wave_playing(), playing);
        EXPECT_EQ(headless_wave_writes().size(), writes);
        EXPECT_EQ(headless_wave_closes(), closes);
        EXPECT_EQ(button(), text);
        EXPECT_EQ(headless_menu_bar_enabled(), menus);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

TEST(Preview, AVerseWithoutARecordingLeavesTheOutputIdle)
{
    // Also when it is pressed while the other verse's preview plays, and during a step (whose
    // lower verse then plays alone).
    for (Situation situation : {IDLE, PREVIEW_SIMONOKU, LOWER_VERSE}) {
        SCOPED_TRACE(situation_name(situation));
        reach(situation, "tv_007_1.ogg");
        size_t writes = headless_wave_writes().size();
        size_t boxes = headless_shown_boxes().size();
        press_preview(UPPER);
        ASSERT_EQ(headless_shown_boxes().size(), boxes + 1);
        EXPECT_EQ(u8(headless_shown_boxes().back().text), u8("oggファイルの読み込み失敗"));
        deliver_wave_notices();
        EXPECT_EQ(headless_wave_writes().size(), writes);
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_FALSE(wave_device_is_open());
        EXPECT_TRUE(headless_wave_playing().empty());
        expect_no_step("after the press");
        // The other verse still plays.
        press_preview(LOWER);
        EXPECT_EQ(describe(clips_written(writes)), describe(std::vector<ClipId>{{0, 2}}));
    }
}

// ---- What plays: the values just edited ---------------------------------------------------------

namespace {

// The sample values of the one buffer a preview of the verse wrote, with the tables as they are.
std::vector<int32_t> preview_samples(bool lower)
{
    size_t writes = headless_wave_writes().size();
    press_preview(lower);
    EXPECT_EQ(headless_wave_writes().size(), writes + 1);
    if (headless_wave_writes().size() != writes + 1) return {};
    std::vector<int32_t> samples = samples16(headless_wave_writes().back().bytes);
    finish_wave_buffer();
    return samples;
}

// The tone's frequency in Hz from its rising zero crossings between its first and last loud
// samples (the test voice's rate).
double tone_frequency(const std::vector<int32_t>& x)
{
    std::vector<LoudSegment> parts = loud_segments(pcm16(x));
    EXPECT_EQ(parts.size(), 1u);
    if (parts.size() != 1) return 0;
    long first = -1, last = -1, count = 0;
    for (long i = (long)parts[0].first_loud + 1; i <= (long)parts[0].last_loud; ++i) {
        if (x[(size_t)i - 1] < 0 && x[(size_t)i] >= 0) {
            if (first < 0) first = i;
            last = i;
            ++count;
        }
    }
    return count > 1 ? TEST_VOICE_RATE * double(count - 1) / double(last - first) : 0;
}

// Seconds from the first to the last loud sample.
double sounding_seconds(const std::vector<int32_t>& x)
{
    std::vector<LoudSegment> parts = loud_segments(pcm16(x));
    EXPECT_EQ(parts.size(), 1u);
    if (parts.size() != 1) return 0;
    return double(parts[0].last_loud - parts[0].first_loud) / TEST_VOICE_RATE;
}

}  // namespace

TEST(Preview, PlaysTheVolumeJustEdited)
{
    // +6.0206 dB is a factor of 2 (to eight decimals): every sample of the upper verse twice as
    // far from 0, up to full scale.
    start_game("preview-volume");
    move_to_position_1();
    std::vector<int32_t> plain = preview_samples(UPPER), lower = preview_samples(LOWER);
    ASSERT_FALSE(plain.empty());
    g_working_tables[Volume][55][0] = 6.0206;
    std::vector<int32_t> louder = preview_samples(UPPER);
    ASSERT_EQ(louder.size(), plain.size());
    size_t differing = 0, nonzero = 0;
    for (size_t i = 0; i < plain.size(); i++) {
        int32_t twice = 2 * plain[i];
        twice = twice > 32767 ? 32767 : twice < -32767 ? -32767 : twice;
        differing += louder[i] != twice;
        nonzero += plain[i] != 0;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(nonzero, plain.size() / 2);
    // The other row's verse keeps its volume; back at 0 dB the upper verse is as it was.
    EXPECT_EQ(preview_samples(LOWER), lower);
    g_working_tables[Volume][55][0] = 0;
    EXPECT_EQ(preview_samples(UPPER), plain);
}

TEST(Preview, PlaysThePitchAndSpeedJustEdited)
{
    struct Case {
        AdjustmentKind kind;
        bool lower;
        double value, frequency_factor, length_factor;
    } cases[] = {
        {Pitch, LOWER, 1.0, std::pow(2.0, 1.0 / 12), std::pow(2.0, -1.0 / 12)},  // a semitone up
        {Pitch, UPPER, -2.0, std::pow(2.0, -2.0 / 12), std::pow(2.0, 2.0 / 12)},
        {Speed, UPPER, 2.0, 1.0, std::pow(2.0, -2.0 / 12)},  // faster, at the recorded pitch
        {Speed, LOWER, -3.0, 1.0, std::pow(2.0, 3.0 / 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == Pitch ? "pitch " : "speed ") << c.value << ", "
                                        << (c.lower ? "lower" : "upper"));
        start_game("preview-pitch");
        move_to_position_1();
        std::vector<int32_t> plain = preview_samples(c.lower);
        int card = c.lower ? 7 : 55;
        g_working_tables[c.kind][card][c.lower ? 1 : 0] = c.value;
        std::vector<int32_t> changed = preview_samples(c.lower);
        double f0 = tone_frequency(plain), f1 = tone_frequency(changed);
        double recorded = test_clip_frequency(card, c.lower ? 2 : 1);
        EXPECT_NEAR(f0, recorded, recorded * 0.001);
        EXPECT_NEAR(f1 / f0, c.frequency_factor, 0.002);
        // The 0.6 s tone: the time-scaling keeps whole pitch periods, so its sounding length is
        // right to a few periods (within 2 %; neighbouring steps differ by 6 %).
        EXPECT_NEAR(sounding_seconds(changed) / sounding_seconds(plain), c.length_factor, 0.02);
    }
}
