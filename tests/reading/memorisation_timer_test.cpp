// The memorisation timer (暗記時間): the title's countdown as the tick count runs (and when the
// timer fires late), the chime at the signal and at the end through the chime's own header, never
// over a verse, the stop question from the button and from the command, the first step at the end
// under auto-read, and the clip buffers and caches left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"
#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "cards/window_title.h"
#include "platform/files.h"
#include "platform/headless/clock.h"
#include "platform/headless/message_box.h"
#include "platform/headless/process.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/wave_device.h"
#include "reading/export.h"
#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/preview.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/wave_output.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

// Where the tick count stands when a countdown starts: not 0, so that a countdown that counts
// from 0 instead of its start shows.
const uint32_t START = 5000000;
const uint32_t SECOND = 1000;

class Memorisation : public testing::Test {
protected:
    // A game of the three-card set 7, 55, 3 at position 0 with the test voice and the modes menu;
    // 6 s of memorisation with the signal 3 s before the end; the title shown.
    void SetUp() override { start("memorisation"); }
    void TearDown() override
    {
        reset_memorisation_timer();
        set_reading_hold(HOLD_EXPORT, false);
    }

    void start(const char* folder, bool auto_read = false)
    {
        reset_program_state(folder);
        reset_memorisation_timer();
        use_three_card_game(0, auto_read);
        choose_next_position();
        g_settings.anki_minutes = 0.1;
        g_settings.anki_signal_minutes = 0.05;
        update_title(0);
        set_read_button_text("詠む");
        headless_set_tick(START, 0);
    }

    // The countdown's timer fires with the tick count at `elapsed` ms after the start; false
    // when it was not running.
    static bool tick_at(uint32_t elapsed)
    {
        headless_set_tick(START + elapsed, 0);
        if (!headless_timer_running(TIMER_MEMORISATION)) return false;
        on_timer(TIMER_MEMORISATION);
        return true;
    }

    // Starts the countdown with the tick count at `start`.
    static void start_countdown_at(uint32_t start)
    {
        headless_set_tick(start, 0);
        memorisation_command();
    }

    static uint32_t timer_period()
    {
        uint32_t period = 0;
        EXPECT_TRUE(headless_timer_running(TIMER_MEMORISATION, &period)) << "the countdown's timer does not run";
        return period;
    }

    // How many chimes the device was given, each checked to be the chime itself, alone on the
    // device in its own format.
    static int chimes_written()
    {
        int chimes = 0;
        for (const HeadlessWaveWrite& write : headless_wave_writes()) {
            if (write.header != CHIME_HEADER) continue;
            EXPECT_EQ(write.bytes, memorisation_chime());
            chimes++;
        }
        return chimes;
    }

    // The verses the device was given, recognised by their tones.
    static std::vector<ClipId> verses_written()
    {
        std::vector<ClipId> clips;
        for (const HeadlessWaveWrite& write : headless_wave_writes())
            if (write.header != CHIME_HEADER) clips.push_back(identify_clip(write.bytes.data(), write.bytes.size()));
        return clips;
    }

    static std::string button() { return u8(headless_item_text(TEST_MAIN_WINDOW, ITEM_READ_BUTTON)); }
};

const char NORMAL_TITLE[] = "ひなれこた ( 0 / 3 ) ";

TEST_F(Memorisation, TitleCountsDownFromTheTickCountEvenWhenTheTimerFiresLate)
{
    // Each row: the tick count when the timer fires (ms after the start), the title then, and
    // the period the timer is started with for the next change of the seconds (or the signal).
    struct Row {
        uint32_t elapsed;
        const char* title;
        uint32_t next;
    } rows[] = {
        {1000, "暗記 0:05 ひなれこた ( 0 / 3 ) ", 1000},
        // 600 ms late: 3.4 s are left, the title shows 4 and the next change comes in 400 ms.
        {2600, "暗記 0:04 ひなれこた ( 0 / 3 ) ", 400},
        // Early by a tick of the system's clock: nothing changes, the timer comes back at once.
        {2990, "暗記 0:04 ひなれこた ( 0 / 3 ) ", 10},
        {3000, "暗記 0:03 ひなれこた ( 0 / 3 ) ", 1000},
        // Several seconds late (a modal loop held the timer): the title jumps to the time left.
        {5250, "暗記 0:01 ひなれこた ( 0 / 3 ) ", 750},
    };
    for (uint32_t start : {START, 0xFFFFFC18u /* the tick count wraps round 1 s in */}) {
        SCOPED_TRACE(start);
        this->start("memorisation-title");
        start_countdown_at(start);
        EXPECT_EQ(window_title(), u8("暗記 0:06 ひなれこた ( 0 / 3 ) "));
        EXPECT_EQ(timer_period(), 1000u);
        for (const Row& row : rows) {
            headless_set_tick(start + row.elapsed, 0);
            on_timer(TIMER_MEMORISATION);
            EXPECT_EQ(window_title(), u8(row.title)) << row.elapsed << " ms";
            EXPECT_EQ(timer_period(), row.next) << row.elapsed << " ms";
        }
        // Whatever else changes the title during the countdown keeps the time in front of it.
        update_title(2);
        EXPECT_EQ(window_title(), u8("暗記 0:01 ひなれこた ( 2 / 3 ) "));
        headless_set_tick(start + 6000, 0);
        on_timer(TIMER_MEMORISATION);
        EXPECT_EQ(window_title(), u8("ひなれこた ( 2 / 3 ) ")) << "the title returns to normal at the end";
        EXPECT_FALSE(memorisation_counting());
    }
}

TEST_F(Memorisation, MinutesBeyondAMinuteAndSignalsBetweenSeconds)
{
    // 15 minutes with the signal at 2: the usual match.
    g_settings.anki_minutes = 15;
    g_settings.anki_signal_minutes = 2;
    memorisation_command();
    EXPECT_EQ(window_title(), u8("暗記 15:00 ひなれこた ( 0 / 3 ) "));
    ASSERT_TRUE(tick_at(1000));
    EXPECT_EQ(window_title(), u8("暗記 14:59 ひなれこた ( 0 / 3 ) "));
    ASSERT_TRUE(tick_at(13 * 60000 - 400));
    EXPECT_EQ(window_title(), u8("暗記 2:01 ひなれこた ( 0 / 3 ) "));
    EXPECT_EQ(timer_period(), 400u);
    EXPECT_EQ(chimes_written(), 0);
    ASSERT_TRUE(tick_at(13 * 60000));
    EXPECT_EQ(window_title(), u8("暗記 2:00 ひなれこた ( 0 / 3 ) "));
    EXPECT_EQ(chimes_written(), 1) << "the signal chime at 2:00";
    stop_memorisation();

    // A signal that falls between two changes of the seconds shown: the timer comes at it.
    start("memorisation-half-second");
    g_settings.anki_minutes = 0.1;
    g_settings.anki_signal_minutes = 0.0425;  // 2.55 s
    memorisation_command();
    ASSERT_TRUE(tick_at(3000));
    EXPECT_EQ(timer_period(), 450u);
    ASSERT_TRUE(tick_at(3450));
    EXPECT_EQ(chimes_written(), 1);
    EXPECT_EQ(window_title(), u8("暗記 0:03 ひなれこた ( 0 / 3 ) "));
    EXPECT_EQ(timer_period(), 550u);
}

TEST_F(Memorisation, ChimesAtTheSignalAndAtTheEndLeaveTheClipBuffersAndCachesAlone)
{
    // The pair of the first step is prepared, as it is after any step; the device stays open
    // idle in the voice's format, as after a completed step.
    prepare_pair(0, 1);
    ASSERT_TRUE(g_live_pair.kaminoku.data && g_live_pair.simonoku.data);
    auto bytes_of_buffer = [](const ClipBuffer& b) { return Bytes(b.data, b.data + b.length); };
    ClipBuffer kaminoku = g_live_pair.kaminoku, simonoku = g_live_pair.simonoku;
    Bytes kaminoku_bytes = bytes_of_buffer(kaminoku), simonoku_bytes = bytes_of_buffer(simonoku);
    g_live_pair.device_format = {16, 44100, 2};
    // The recordings go: only the caches can give the step its verses afterwards.
    ASSERT_TRUE(delete_file((std::string(g_app_paths.base_dir) + "\\@test\\tv_000_2.ogg").c_str()));
    ASSERT_TRUE(delete_file((std::string(g_app_paths.base_dir) + "\\@test\\tv_007_1.ogg").c_str()));

    memorisation_command();
    ASSERT_TRUE(tick_at(2000));
    EXPECT_EQ(chimes_written(), 0);
    ASSERT_TRUE(tick_at(3000));
    ASSERT_EQ(chimes_written(), 1) << "the signal chime";
    int bits = 0, rate = 0, channels = 0;
    headless_wave_format(&bits, &rate, &channels);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(rate, (int)CHIME_RATE);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(g_playback_state, Chime);
    EXPECT_EQ(window_title(), u8("暗記 0:03 ひなれこた ( 0 / 3 ) "));
    finish_wave_buffer();
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_FALSE(wave_device_is_open()) << "the device is closed after the chime";
    EXPECT_EQ(wave_buffers_pending(), 0);

    ASSERT_TRUE(tick_at(4000));
    ASSERT_TRUE(tick_at(5000));
    EXPECT_EQ(chimes_written(), 1) << "one signal chime only";
    ASSERT_TRUE(tick_at(6000));
    EXPECT_EQ(chimes_written(), 2) << "the end chime";
    EXPECT_EQ(window_title(), u8(NORMAL_TITLE));
    finish_wave_buffer();
    EXPECT_FALSE(headless_timer_running(TIMER_MEMORISATION)) << "nothing is left to do in manual reading";
    EXPECT_EQ(g_playback_state, Idle);

    EXPECT_EQ(g_live_pair.kaminoku.data, kaminoku.data);
    EXPECT_EQ(g_live_pair.simonoku.data, simonoku.data);
    EXPECT_EQ(bytes_of_buffer(g_live_pair.kaminoku), kaminoku_bytes);
    EXPECT_EQ(bytes_of_buffer(g_live_pair.simonoku), simonoku_bytes);
    EXPECT_EQ(g_live_pair.kaminoku.start, kaminoku.start);
    EXPECT_EQ(g_live_pair.simonoku.start, simonoku.start);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 44100) << "the chime's format is not the verses'";
    EXPECT_EQ(g_live_pair.device_format.channels, 2);

    // The read button starts the game as usual, with no question and from the caches.
    g_settings.button_to_read = 0;
    g_live_pair.device_format = {16, 22050, 1};
    press_read();
    EXPECT_TRUE(headless_shown_boxes().empty());
    EXPECT_EQ(verses_written(), (std::vector<ClipId>{{0, 2}, {7, 1}})) << describe(verses_written());
    EXPECT_EQ(g_playback_state, ReadingSimonoku);
}

TEST_F(Memorisation, NoChimeOverAVerseOrDuringAnExport)
{
    // A chime due while the device plays a verse, or while an export's worker owns the reading,
    // waits until it is free, and then sounds.
    enum Busy { PREVIEW, EXPORT };
    for (Busy busy : {PREVIEW, EXPORT}) {
        SCOPED_TRACE(busy == PREVIEW ? "preview" : "export");
        start(busy == PREVIEW ? "memorisation-preview" : "memorisation-export");
        memorisation_command();
        ASSERT_TRUE(tick_at(2000));
        if (busy == PREVIEW) {
            press_preview(true);
            ASSERT_EQ(g_playback_state, PreviewSimonoku);
        } else {
            set_reading_hold(HOLD_EXPORT, true);
        }
        size_t writes = headless_wave_writes().size();
        ASSERT_TRUE(tick_at(3000));
        EXPECT_EQ(chimes_written(), 0) << "a chime over the verse";
        EXPECT_EQ(headless_wave_writes().size(), writes);
        EXPECT_EQ(timer_period(), 1000u) << "the countdown goes on";
        ASSERT_TRUE(tick_at(4000));
        EXPECT_EQ(chimes_written(), 0);
        EXPECT_EQ(window_title(), u8("暗記 0:02 ひなれこた ( 0 / 3 ) "));
        if (busy == PREVIEW) {
            finish_wave_buffer();
            EXPECT_EQ(g_playback_state, Idle);
        } else {
            set_reading_hold(HOLD_EXPORT, false);
        }
        ASSERT_TRUE(tick_at(5000));
        EXPECT_EQ(chimes_written(), 1) << "the signal chime once the device is free";
        EXPECT_EQ(g_playback_state, Chime);
        finish_wave_buffer();
        ASSERT_TRUE(tick_at(6000));
        EXPECT_EQ(chimes_written(), 2);
        finish_wave_buffer();
    }

    // The end chime waits for a preview too; under auto-read the first step follows it.
    start("memorisation-end-preview", true);
    memorisation_command();
    ASSERT_TRUE(tick_at(3000));
    finish_wave_buffer();
    ASSERT_TRUE(tick_at(5500));
    press_preview(false);
    ASSERT_TRUE(tick_at(6000));
    EXPECT_EQ(window_title(), u8(NORMAL_TITLE));
    EXPECT_EQ(chimes_written(), 1);
    EXPECT_EQ(timer_period(), 250u) << "the end chime waits for the device";
    ASSERT_TRUE(tick_at(6250));
    EXPECT_EQ(chimes_written(), 1);
    EXPECT_EQ(g_playback_state, PreviewKaminoku);
    finish_wave_buffer();
    ASSERT_TRUE(tick_at(6500));
    EXPECT_EQ(chimes_written(), 2);
    size_t verses = verses_written().size();
    finish_wave_buffer();
    EXPECT_EQ(g_playback_state, ReadingSimonoku) << "the first step starts after the end chime";
    std::vector<ClipId> all = verses_written();
    std::vector<ClipId> step(all.begin() + (long)verses, all.end());
    EXPECT_EQ(step, (std::vector<ClipId>{{0, 2}, {7, 1}})) << describe(step);
}

TEST_F(Memorisation, AutoReadStartsTheFirstStepWhenTheEndChimeIsOver)
{
    start("memorisation-auto", true);
    memorisation_command();
    ASSERT_TRUE(tick_at(3000));
    finish_wave_buffer();
    ASSERT_TRUE(tick_at(6000));
    EXPECT_EQ(window_title(), u8(NORMAL_TITLE));
    ASSERT_EQ(chimes_written(), 2);
    EXPECT_TRUE(verses_written().empty()) << "no verse over the end chime";
    finish_wave_buffer();
    // Auto-read skips the start delay: the verses go out at once.
    EXPECT_EQ(g_playback_state, ReadingSimonoku);
    EXPECT_EQ(button(), u8("中断"));
    EXPECT_EQ(verses_written(), (std::vector<ClipId>{{0, 2}, {7, 1}})) << describe(verses_written());
    EXPECT_FALSE(headless_timer_running(TIMER_MEMORISATION));
    finish_wave_buffer();
    finish_wave_buffer();
    EXPECT_EQ(window_title(), u8("ひなれこた ( 1 / 3 ) "));
    EXPECT_TRUE(headless_timer_running(TIMER_AUTO_READ)) << "the game goes on by itself";

    // A device that takes no chime does not hold the game up.
    start("memorisation-auto-no-chime", true);
    memorisation_command();
    headless_wave_fail_write(true);
    ASSERT_TRUE(tick_at(3000));
    ASSERT_TRUE(tick_at(6000));
    headless_wave_fail_write(false);
    EXPECT_EQ(chimes_written(), 0);
    // Two chimes tried, then the step.
    EXPECT_EQ(headless_wave_opens(), 3) << "the step did not try the device after the chime";
    EXPECT_FALSE(headless_timer_running(TIMER_MEMORISATION));
}

TEST_F(Memorisation, PressingDuringTheCountdownAsksWhetherToStopIt)
{
    struct Case {
        const char* name;
        bool command;  // the command again, or else the read button
        int answer;
    } cases[] = {
        {"button-yes", false, ANSWER_YES},
        {"button-no", false, ANSWER_NO},
        {"command-yes", true, ANSWER_YES},
        {"command-no", true, ANSWER_NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.name, true);
        memorisation_command();
        ASSERT_TRUE(tick_at(1000));
        headless_queue_answer(c.answer);
        if (c.command)
            memorisation_command();
        else
            press_read();
        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        const ShownBox& box = headless_shown_boxes()[0];
        EXPECT_EQ(u8(box.text), u8("暗記時間を中止しますか？"));
        EXPECT_EQ(u8(box.caption), u8("確認"));
        EXPECT_EQ(box.owner, TEST_MAIN_WINDOW);
        EXPECT_EQ(box.style, (unsigned)BOX_YESNO);
        // Either way the press reads nothing.
        EXPECT_TRUE(headless_wave_writes().empty());
        EXPECT_EQ(g_playback_state, Idle);
        EXPECT_EQ(button(), u8("詠む"));
        if (c.answer == ANSWER_YES) {
            EXPECT_EQ(window_title(), u8(NORMAL_TITLE));
            EXPECT_FALSE(memorisation_counting());
            EXPECT_FALSE(headless_timer_running(TIMER_MEMORISATION));
            // The chimes and the start at the end are gone with it.
            headless_set_tick(START + 6000, 0);
            on_timer(TIMER_MEMORISATION);
            EXPECT_EQ(chimes_written(), 0);
            EXPECT_EQ(window_title(), u8(NORMAL_TITLE));
            // The next press reads.
            press_read();
            EXPECT_EQ(verses_written(), (std::vector<ClipId>{{0, 2}, {7, 1}})) << describe(verses_written());
        } else {
            EXPECT_EQ(window_title(), u8("暗記 0:05 ひなれこた ( 0 / 3 ) "));
            EXPECT_TRUE(memorisation_counting());
            EXPECT_EQ(timer_period(), 1000u);
            ASSERT_TRUE(tick_at(2000));
            EXPECT_EQ(window_title(), u8("暗記 0:04 ひなれこた ( 0 / 3 ) "));
        }
    }
}

TEST_F(Memorisation, AChimeCutByAStepIsNotTakenForTheStepsOwnBuffers)
{
    // Manual reading: the end chime plays and the player presses at once. The step cuts the
    // chime; the chime's returned buffer comes back first and must not count as the end of the
    // step's lower verse.
    g_settings.button_to_read = 0;
    memorisation_command();
    ASSERT_TRUE(tick_at(3000));
    finish_wave_buffer();
    ASSERT_TRUE(tick_at(6000));
    ASSERT_EQ(chimes_written(), 2);
    ASSERT_EQ(g_playback_state, Chime);
    press_read();
    EXPECT_TRUE(headless_shown_boxes().empty()) << "no question once the countdown is over";
    EXPECT_EQ(verses_written(), (std::vector<ClipId>{{0, 2}, {7, 1}})) << describe(verses_written());
    deliver_wave_notices();
    EXPECT_EQ(g_playback_state, ReadingSimonoku) << "the chime's notice was taken for the lower verse's";
    finish_wave_buffer();
    EXPECT_EQ(g_playback_state, ReadingKaminoku);
    finish_wave_buffer();
    EXPECT_EQ(window_title(), u8("ひなれこた ( 1 / 3 ) "));
    EXPECT_FALSE(headless_timer_running(TIMER_MEMORISATION));
}

TEST_F(Memorisation, StartingEndsTheAutoReadWaitAndRefusesWhatItCannotCount)
{
    // An auto-read wait between steps: the countdown ends it, so that no step starts (or asks)
    // during the memorisation time.
    start("memorisation-wait", true);
    press_read();
    finish_wave_buffer();
    finish_wave_buffer();
    ASSERT_TRUE(headless_timer_running(TIMER_AUTO_READ));
    memorisation_command();
    EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ));
    EXPECT_EQ(button(), u8("詠む"));
    EXPECT_TRUE(memorisation_counting());
    EXPECT_EQ(window_title(), u8("暗記 0:06 ひなれこた ( 1 / 3 ) "));

    // Refused without a word while an export runs, as a press is.
    start("memorisation-export-refused");
    set_reading_hold(HOLD_EXPORT, true);
    memorisation_command();
    EXPECT_FALSE(memorisation_counting());
    EXPECT_FALSE(headless_timer_running(TIMER_MEMORISATION));
    EXPECT_TRUE(headless_shown_boxes().empty());
    EXPECT_EQ(window_title(), u8(NORMAL_TITLE));
    set_reading_hold(HOLD_EXPORT, false);

    // A length the countdown cannot take is reported and nothing starts.
    for (double minutes : {0.0, -1.0, 1440.5, (double)NAN}) {
        SCOPED_TRACE(minutes);
        start("memorisation-bad-length");
        g_settings.anki_minutes = minutes;
        memorisation_command();
        EXPECT_FALSE(memorisation_counting());
        EXPECT_FALSE(headless_timer_running(TIMER_MEMORISATION));
        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー"));
        EXPECT_EQ(window_title(), u8(NORMAL_TITLE));
    }

    // A signal of no time, or of the whole time or more, sounds no signal chime: only the end's.
    for (double signal : {0.0, -2.0, 0.1, 5.0}) {
        SCOPED_TRACE(signal);
        start("memorisation-no-signal");
        g_settings.anki_signal_minutes = signal;
        memorisation_command();
        EXPECT_EQ(chimes_written(), 0);
        for (uint32_t elapsed = 1000; elapsed < 6000; elapsed += 1000) ASSERT_TRUE(tick_at(elapsed));
        EXPECT_EQ(chimes_written(), 0);
        ASSERT_TRUE(tick_at(6000));
        EXPECT_EQ(chimes_written(), 1);
    }
}

TEST_F(Memorisation, ClosingTheProgramStopsTheCountdownAndItsChime)
{
    // The whole program runs; its loop starts the countdown, and the user quits while the signal
    // chime plays.
    std::string dir = reset_program_state("memorisation-close");
    reset_program_harness();
    install_test_voice(dir);
    headless_set_executable(dir + "\\hinarekota.exe");
    write_text(g_app_paths.config_path, "ANKI_MINUTES = 0.1\r\nANKI_SIGNAL_MINUTES = 0.05\r\n");
    bool chiming = false;
    harness_set_loop([&] {
        memorisation_command();
        chiming = tick_at(3000) && g_playback_state == Chime;
        return 0;
    });
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(chiming);
    EXPECT_FALSE(memorisation_counting());
    EXPECT_FALSE(headless_timer_running(TIMER_MEMORISATION));
    EXPECT_FALSE(wave_device_is_open());
    EXPECT_EQ(g_playback_state, Idle);
}

TEST_F(Memorisation, TheChimeIsShortAndSoundsTwoNotes)
{
    // About a second of sound, loud enough to hear over nothing, never clipping, and silent at
    // both ends so that it does not click.
    std::vector<int32_t> samples = samples16(memorisation_chime());
    ASSERT_EQ(samples.size(), (size_t)(1.2 * CHIME_RATE));
    int32_t peak = 0;
    for (int32_t s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 16000);
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(samples.back()), 50);
    // The high note first, the low one after it.
    auto level = [&](double frequency, size_t from, size_t count) {
        double re = 0, im = 0;
        for (size_t i = from; i < from + count; i++) {
            double phase = 2 * M_PI * frequency * (double)i / CHIME_RATE;
            re += samples[i] * std::cos(phase);
            im += samples[i] * std::sin(phase);
        }
        return std::sqrt(re * re + im * im) / (double)count;
    };
    size_t note = (size_t)(0.3 * CHIME_RATE);
    EXPECT_GT(level(1318.51, 0, note), 10 * level(1046.50, 0, note));
    EXPECT_GT(level(1046.50, (size_t)(0.5 * CHIME_RATE), note), 10 * level(1318.51, (size_t)(0.5 * CHIME_RATE), note));
}

}  // namespace
