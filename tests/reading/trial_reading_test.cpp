// もう一度: the upper verse of the card read last once more, and the game going on as before.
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
#include "platform/wave_device.h"
#include "platform/window.h"
#include "reading/beginner_step.h"
#include "reading/export.h"
#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

// A game of the three-card set 7, 55, 3 (positions 1, 2, 3), read up to the position by steps.
void read_up_to(const char* folder, int32_t position)
{
    reset_program_state(folder);
    use_three_card_game(0);
    g_settings.button_to_read = 0;
    for (int32_t i = 0; i < position; i++) {
        // Each pass reads one step to its end, which moves the position on by one; with position 0
        // the loop is skipped and the game stays at its start.
        press_read();
        play_wave_to_end();
    }
    // A failed ASSERT leaves only this helper, so the calling test would still run on from the
    // wrong position.
    ASSERT_EQ(g_reading_position, position);
}

}  // namespace

TEST(ReadAgain, ReadsTheUpperVerseOfTheCardReadLastAndTheGameGoesOn)
{
    read_up_to("read-again", 2);
    std::string saved = read_text(g_app_paths.position_path);
    // Writes made so far; clips_written(writes) then lists only what the presses below send out.
    size_t writes = headless_wave_writes().size();
    // Pressed twice quickly: the second starts it again; one verse plays.
    on_command(COMMAND_READ_AGAIN, 0);
    on_command(COMMAND_READ_AGAIN, 0);
    // Notices left over from the first press must not end the playback that the second one
    // started.
    deliver_wave_notices();
    EXPECT_EQ(g_playback_state, ReadingAgain);
    EXPECT_EQ(headless_wave_playing().size(), 1u);
    play_wave_to_end();
    // Both presses wrote card 55's upper verse, so two writes are listed although only one was
    // left playing.
    EXPECT_EQ(describe(clips_written(writes)), describe(std::vector<ClipId>{{55, 1}, {55, 1}}));
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_FALSE(wave_device_is_open());
    EXPECT_EQ(g_reading_position, 2);
    EXPECT_EQ(read_text(g_app_paths.position_path), saved);
    EXPECT_TRUE(headless_shown_boxes().empty());

    // The next press reads the next pair: card 55's lower verse, card 3's upper verse.
    writes = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(describe(clips_written(writes)), describe(std::vector<ClipId>{{55, 2}, {3, 1}}));
    play_wave_to_end();
    EXPECT_EQ(g_reading_position, 3);
}

// A recording that cannot be decoded stops もう一度 and 試す with the message a step gives, over
// the main window, and nothing plays.
TEST(ReadAgain, ARecordingThatCannotBeDecodedIsToldAsInAStepAndNothingPlays)
{
    for (bool trying : {false, true}) {
        SCOPED_TRACE(trying ? "try" : "read again");
        read_up_to("read-again-undecodable", 2);
        write_text(clip_request(2, KAMINOKU).path, "not a recording");
        const size_t writes = headless_wave_writes().size();
        if (trying) EXPECT_TRUE(try_reading_settings(g_settings));
        else read_again();
        ASSERT_EQ(headless_shown_boxes().size(), 1u);
        const ShownBox& box = headless_shown_boxes()[0];
        EXPECT_EQ(u8(box.text), u8("oggファイルの読み込み失敗"));
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.style, unsigned(BOX_OK));
        EXPECT_EQ(box.owner, main_window());
        EXPECT_EQ(headless_wave_writes().size(), writes);
        EXPECT_EQ(g_playback_state, Idle);
    }
}

TEST(ReadAgain, NothingAtTheStartDuringAStepOrTheMemorisationTime)
{
    enum When { AT_THE_START, LOWER_VERSE, AUTO_READ_WAIT, MEMORISATION, EXPORT };
    for (When when : {AT_THE_START, LOWER_VERSE, AUTO_READ_WAIT, MEMORISATION, EXPORT}) {
        SCOPED_TRACE(when);
        read_up_to("read-again-refused", when == AT_THE_START ? 0 : 1);
        if (when == LOWER_VERSE) press_read();
        if (when == AUTO_READ_WAIT) {
            set_menu_check(COMMAND_AUTO_READ, true);
            press_read();
            play_wave_to_end();
            ASSERT_TRUE(headless_timer_running(TIMER_AUTO_READ));
        }
        if (when == MEMORISATION) {
            memorisation_command();
            ASSERT_TRUE(memorisation_counting());
        }
        set_reading_hold(HOLD_EXPORT, when == EXPORT);
        PlaybackState state = g_playback_state;
        size_t writes = headless_wave_writes().size();
        int32_t position = g_reading_position;
        read_again();
        EXPECT_EQ(headless_wave_writes().size(), writes);
        EXPECT_EQ(g_playback_state, state);
        EXPECT_EQ(g_reading_position, position);
        set_reading_hold(HOLD_EXPORT, false);
    }
}

// Seen: in the beginner's reading, OK in the reading settings window (and closing the studio
// after a recording changed) prepared a match reading's pair, so the next press decoded the
// card's own lower verse inside the press.
TEST(SettingsChanged, PreparesWhatTheNextPressPlaysInEveryReadingMode)
{
    for (bool beginner : {false, true}) {
        for (bool recordings : {false, true}) {
            SCOPED_TRACE(std::string(beginner ? "beginner" : "match") + (recordings ? ", recordings changed" : ", settings changed"));
            read_up_to("settings-changed", 1);
            g_settings.beginner_reading = beginner ? 1 : 0;
            // Everything prepared before is stale: nothing of it may be what the press finds.
            for (ClipPair* pair : {&g_live_pair, &g_trial_pair, &g_beginner_pair}) free_clip_buffers(*pair);
            if (recordings)
                recordings_changed();
            else
                settings_changed();
            // Card 55 is read next; a beginner's step reads its own lower verse after it, a match
            // reading card 7's before it.
            ASSERT_NE(g_live_pair.kaminoku.data, nullptr);
            EXPECT_EQ(identify_clip(g_live_pair.kaminoku.data, size_t(g_live_pair.kaminoku.length)), (ClipId{55, 1}));
            const ClipBuffer& lower = beginner ? g_beginner_pair.simonoku : g_live_pair.simonoku;
            ASSERT_NE(lower.data, nullptr);
            EXPECT_EQ(identify_clip(lower.data, size_t(lower.length)), (ClipId{beginner ? 55 : 7, 2}));
            g_settings.beginner_reading = 0;
        }
    }
}

// Seen: 試聴 of a take in another format than the voice's, then もう一度, played the cached upper
// verse in the take's format (a 22.05 kHz verse at 44.1 kHz, an octave high).
TEST(ReadAgain, PlaysTheVerseInItsOwnFormatAfterATakeOfAnotherFormat)
{
    read_up_to("read-again-format", 2);
    on_command(COMMAND_READ_AGAIN, 0);
    play_wave_to_end();
    int bits = 0, rate = 0, channels = 0;
    headless_wave_format(&bits, &rate, &channels);
    ASSERT_EQ(rate, TEST_VOICE_RATE);

    // A lower verse's take at 44.1 kHz stereo.
    const PcmFormat take_format{16, 44100, 2};
    std::vector<int32_t> tone = sine(500, 12000, 44100, 22050);
    std::vector<int32_t> stereo;
    for (int32_t v : tone) stereo.insert(stereo.end(), {v, v});
    const std::string take = std::string(g_app_paths.base_dir) + "\\take.ogg";
    ASSERT_TRUE(encode_ogg(take, take_format, pcm16(stereo)));
    ClipRequest request;
    request.path = take;
    request.pause = 0;
    ASSERT_TRUE(play_studio_take(request, SIMONOKU));
    headless_wave_format(&bits, &rate, &channels);
    ASSERT_EQ(rate, 44100);
    play_wave_to_end();

    on_command(COMMAND_READ_AGAIN, 0);
    headless_wave_format(&bits, &rate, &channels);
    EXPECT_EQ(rate, TEST_VOICE_RATE);
    EXPECT_EQ(channels, 1);
    size_t writes = headless_wave_writes().size() - 1;
    EXPECT_EQ(describe(clips_written(writes)), describe(std::vector<ClipId>{{55, 1}}));
    play_wave_to_end();
}
