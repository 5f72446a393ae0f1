// A sound device that goes away (a headset unplugged, a wireless speaker out of range, a sound
// server stopped): its notices stop coming, or it refuses a buffer. Nothing may wait for a notice
// that never comes; what played ends as a stop, the player is told once, and the next press opens
// the device afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/wave_device.h"
#include "reading/playback_state.h"
#include "reading/preview.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

static const char STEP_BOX[] = "音が止まりました。音の出る機器を確かめてください。\r\n次に「詠む」を押すと、同じところを初めから詠み直します。";
static const char SHORT_BOX[] = "音が止まりました。音の出る機器を確かめてください。";

// A fresh three-card game at position 0, the verses played at the press (no start delay).
static void start_game(const char* folder)
{
    reset_program_state(folder);
    set_reading_hold(HOLD_EXPORT, false);
    use_three_card_game(0);
    g_settings.button_to_read = 0;
}

static std::string button() { return u8(headless_item_text(TEST_MAIN_WINDOW, ITEM_READ_BUTTON)); }

// The texts of the boxes shown since the reset, as UTF-8.
static std::vector<std::string> boxes()
{
    std::vector<std::string> texts;
    for (const auto& box : headless_shown_boxes()) texts.push_back(u8(box.text));
    return texts;
}

// How long the bytes play on the device as it was opened last, in milliseconds, rounded up.
static uint32_t device_ms(size_t bytes)
{
    int bits = 0, rate = 0, channels = 0;
    headless_wave_format(&bits, &rate, &channels);
    const uint64_t per_second = uint64_t(rate) * uint64_t(bits / 8) * uint64_t(channels);
    return uint32_t((uint64_t(bytes) * 1000 + per_second - 1) / per_second);
}

// The period of the watch on the device; 0 when it is not running.
static uint32_t watch_period()
{
    uint32_t period = 0;
    return headless_timer_running(TIMER_WAVE_WATCH, &period) ? period : 0;
}

// Makes a take of a lower verse (a tone) for the studio's 試聴.
static ClipRequest studio_take()
{
    const PcmFormat format{16, 22050, 1};
    const std::string path = std::string(g_app_paths.base_dir) + "\\take.ogg";
    EXPECT_TRUE(encode_ogg(path, format, pcm16(sine(500, 12000, 22050, 11025))));
    ClipRequest request;
    request.path = path;
    request.pause = 0;
    return request;
}

// Everything that plays through the device, each brought to the point where the device stops
// answering: the watch's expiry ends it as a stop, with one message (none for the chime).
TEST(LostDevice, EveryPlaybackEndsAsAStopWhenItsNoticesStopComing)
{
    static std::vector<uint8_t> chime(4410, 0);
    struct {
        const char* name;
        std::function<void()> bring;
        PlaybackState state;
        const char* box;     // the one message; null: none
        size_t step_writes;  // a step of the game, of so many buffers: the position stays and the
                             // next press reads it again; 0: no step
    } cases[] = {
        {"a step's lower verse", [] { press_read(); }, ReadingSimonoku, STEP_BOX, 2},
        {"a step's upper verse (the lower verse came back, the upper never does)",
         [] {
             press_read();
             finish_wave_buffer();
         },
         ReadingKaminoku, STEP_BOX, 2},
        {"the second step, on the device left open and idle by the first",
         [] {
             press_read();
             play_wave_to_end();
             press_read();
         },
         ReadingSimonoku, STEP_BOX, 2},
        {"a step of the auto-read chain: the chain ends, no wait starts",
         [] {
             set_menu_check(COMMAND_AUTO_READ, true);
             press_read();
         },
         ReadingSimonoku, STEP_BOX, 2},
        {"a beginner's step (the upper verse, the silence, its own lower verse)",
         [] {
             press_read();
             play_wave_to_end();
             g_settings.beginner_reading = 1;
             press_read();
         },
         ReadingKaminoku, STEP_BOX, 3},
        {"a preview of an adjustment window",
         [] {
             g_reading_position = 1;
             choose_next_position();
             press_preview(false);
         },
         PreviewKaminoku, SHORT_BOX, 0},
        {"試す of the reading settings", [] { try_reading_settings(g_settings); }, Trying, SHORT_BOX, 0},
        {"もう一度",
         [] {
             press_read();
             play_wave_to_end();
             read_again();
         },
         ReadingAgain, SHORT_BOX, 0},
        {"the studio's 試聴", [] { play_studio_take(studio_take(), SIMONOKU); }, StudioTake, SHORT_BOX, 0},
        {"the memorisation timer's chime", [] { play_chime(chime.data(), uint32_t(chime.size()), 22050); }, Chime,
         nullptr, 0},
    };
    for (auto& c : cases) {
        start_game("lost-device");
        c.bring();
        ASSERT_EQ(g_playback_state, c.state) << c.name;
        ASSERT_GT(watch_period(), 0u) << c.name;
        const int32_t position = g_reading_position;
        const bool saved = file_exists(g_app_paths.position_path);
        const std::string saved_text = saved ? read_text(g_app_paths.position_path) : "";
        const std::string title = window_title();
        const std::string button_before = button();
        const std::vector<HeadlessWaveWrite> writes = headless_wave_writes();
        const int opens = headless_wave_opens();

        on_timer(TIMER_WAVE_WATCH);

        // The dead device is closed; its buffers came back with the reset and are ignored.
        EXPECT_EQ(g_playback_state, Idle) << c.name;
        EXPECT_FALSE(wave_device_is_open()) << c.name;
        EXPECT_EQ(watch_period(), 0u) << c.name;
        std::vector<std::string> told;
        if (c.box) told.push_back(u8(c.box));
        EXPECT_EQ(boxes(), told) << c.name;
        // Once: the returned buffers' notices and a late expiry tell nothing more.
        deliver_wave_notices();
        on_timer(TIMER_WAVE_WATCH);
        EXPECT_EQ(boxes(), told) << c.name;
        EXPECT_EQ(g_playback_state, Idle) << c.name;
        // The game stays where it was.
        EXPECT_EQ(g_reading_position, position) << c.name;
        EXPECT_EQ(file_exists(g_app_paths.position_path), saved) << c.name;
        if (saved) EXPECT_EQ(read_text(g_app_paths.position_path), saved_text) << c.name;
        EXPECT_EQ(window_title(), title) << c.name;
        EXPECT_EQ(button(), c.step_writes ? u8("詠む") : button_before) << c.name;
        EXPECT_TRUE(headless_menu_bar_enabled()) << c.name;
        EXPECT_FALSE(headless_timer_running(TIMER_START_DELAY)) << c.name;
        EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ)) << c.name;
        if (!c.step_writes) continue;

        // The next press opens the device afresh and reads the same pair from its lower verse,
        // with the same pause, and the step completes as any other.
        const size_t before = headless_wave_writes().size();
        press_read();
        EXPECT_EQ(headless_wave_opens(), opens + 1) << c.name;
        ASSERT_EQ(headless_wave_writes().size(), before + c.step_writes) << c.name;
        size_t first = writes.size() - c.step_writes;
        for (size_t i = 0; i < c.step_writes; i++) {
            EXPECT_EQ(headless_wave_writes()[before + i].header, writes[first + i].header) << c.name << " " << i;
            EXPECT_EQ(headless_wave_writes()[before + i].bytes, writes[first + i].bytes) << c.name << " " << i;
        }
        play_wave_to_end();
        EXPECT_EQ(g_reading_position, position + 1) << c.name;
        EXPECT_EQ(boxes(), told) << c.name;
    }
}

// The watch allows what is on the device to play, plus a margin, and follows the notices: a
// device that answers in time is never taken as gone.
TEST(LostDevice, TheWatchWaitsForWhatIsOnTheDevicePlusAMargin)
{
    start_game("lost-watch");
    press_read();
    const std::vector<HeadlessWaveWrite>& writes = headless_wave_writes();
    ASSERT_EQ(writes.size(), 2u);
    const uint32_t lower = device_ms(writes[0].bytes.size()), upper = device_ms(writes[1].bytes.size());
    ASSERT_GT(lower, 1000u);  // the lower verse and its pause of a second
    EXPECT_EQ(watch_period(), lower + upper + WAVE_WATCH_MARGIN_MS);
    finish_wave_buffer();
    EXPECT_EQ(watch_period(), upper + WAVE_WATCH_MARGIN_MS);
    finish_wave_buffer();
    EXPECT_EQ(watch_period(), 0u);
    EXPECT_EQ(g_reading_position, 1);
    // An expiry with nothing on the device changes nothing: the device stays open and idle.
    on_timer(TIMER_WAVE_WATCH);
    EXPECT_TRUE(wave_device_is_open());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(button(), u8("詠む"));
}

// A device that refuses a buffer has gone as well: what would have played ends at once, the
// player is told, and the next try opens the device afresh.
TEST(LostDevice, ARefusedBufferEndsWhatWouldHavePlayed)
{
    struct {
        const char* name;
        std::function<void()> start;
        const char* box;
        bool step;
    } cases[] = {
        {"a step", [] { press_read(); }, STEP_BOX, true},
        {"a preview", [] { press_preview(true); }, SHORT_BOX, false},
        {"試す", [] { try_reading_settings(g_settings); }, SHORT_BOX, false},
        {"the studio's 試聴", [] { play_studio_take(studio_take(), SIMONOKU); }, SHORT_BOX, false},
    };
    for (auto& c : cases) {
        start_game("lost-refused");
        headless_wave_fail_write(true);
        c.start();
        EXPECT_EQ(g_playback_state, Idle) << c.name;
        EXPECT_FALSE(wave_device_is_open()) << c.name;
        EXPECT_EQ(watch_period(), 0u) << c.name;
        EXPECT_EQ(boxes(), std::vector<std::string>{u8(c.box)}) << c.name;
        if (c.step) EXPECT_EQ(button(), u8("詠む")) << c.name;
        EXPECT_TRUE(headless_menu_bar_enabled()) << c.name;
        // The device takes buffers again: the same thing plays on a device opened afresh.
        headless_wave_fail_write(false);
        const int opens = headless_wave_opens();
        c.start();
        EXPECT_EQ(headless_wave_opens(), opens + 1) << c.name;
        EXPECT_FALSE(headless_wave_playing().empty()) << c.name;
        EXPECT_EQ(headless_shown_boxes().size(), 1u) << c.name;
    }
}
