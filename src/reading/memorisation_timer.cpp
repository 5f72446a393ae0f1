#include "reading/memorisation_timer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/main_window.h"
#include "base/settings.h"
#include "cards/window_title.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"
#include "reading/wave_output.h"

// The longest memorisation time counted down: a day, far beyond any match, and well inside the
// 49 days after which the tick count wraps round.
static const double LONGEST_MINUTES = 24 * 60;
// How often a chime or the first step that waits for the device to be free looks again.
static const uint32_t WAIT_PERIOD = 250;

// The countdown. The time left is measured from the tick count at its start, never by counting
// expiries: a timer that fires late (a busy machine, a modal loop) makes the title skip a second,
// not the countdown run slow.
static bool g_counting;
static uint32_t g_start_tick;
static uint32_t g_length;        // milliseconds
static uint32_t g_signal;        // milliseconds left when the signal chime sounds; 0: no signal
static bool g_signal_passed;     // the signal's moment has come (its chime played or waits)
static int32_t g_shown = -1;     // the seconds left that the title shows
// What remains to be done once the device is free: chimes that came due while a verse or a
// preview played or an export ran (they wait rather than sound over a verse), and, under
// auto-read, the first step at the end of the countdown (it waits for the end chime).
static int g_chimes_waiting;
static bool g_start_waiting;
// The stop question is shown (its box lets the timer's messages through).
static bool g_asking;

void reset_memorisation_timer()
{
    g_counting = false;
    g_start_tick = g_length = g_signal = 0;
    g_signal_passed = false;
    g_shown = -1;
    g_chimes_waiting = 0;
    g_start_waiting = false;
    g_asking = false;
    // A countdown left running by an earlier test leaves the title with its text no more.
    set_title_countdown("");
}

// --- The chime -------------------------------------------------------------------------------
// Two bell-like notes, high then low (E6, C6), each struck with a 5 ms rise and dying away
// exponentially, with a weak octave for a bell's brightness and a 10 ms fall at its end so that
// nothing clicks: 1.2 s in all, at most about a third of full scale.

const std::vector<uint8_t>& memorisation_chime()
{
    static std::vector<uint8_t> pcm;
    if (!pcm.empty()) return pcm;
    struct Note {
        double frequency, start, length, decay;  // Hz, seconds, seconds, seconds to 1/e
    };
    static const Note notes[] = {{1318.51, 0.0, 0.45, 0.15}, {1046.50, 0.45, 0.75, 0.25}};
    const double pi = 3.14159265358979323846;
    int frames = (int)(1.2 * CHIME_RATE);
    pcm.resize((size_t)frames * 2);
    for (int i = 0; i < frames; i++) {
        double t = (double)i / CHIME_RATE, value = 0;
        for (const Note& note : notes) {
            double local = t - note.start;
            if (local < 0 || local >= note.length) continue;
            double envelope = std::exp(-local / note.decay);
            if (local < 0.005) envelope *= local / 0.005;
            if (note.length - local < 0.01) envelope *= (note.length - local) / 0.01;
            double phase = 2 * pi * note.frequency * local;
            value += envelope * (std::sin(phase) + 0.2 * std::sin(2 * phase)) / 1.2;
        }
        int sample = (int)std::lround(value * 0.3 * 32767);
        pcm[(size_t)i * 2] = (uint8_t)(sample & 0xFF);
        pcm[(size_t)i * 2 + 1] = (uint8_t)((sample >> 8) & 0xFF);
    }
    return pcm;
}

// --- The countdown ---------------------------------------------------------------------------

// Milliseconds of a setting in minutes, rounded.
static uint32_t minutes_to_ms(double minutes) { return (uint32_t)std::lround(minutes * 60000.0); }

// Shows the time left in the title, as whole seconds rounded up: "暗記 15:00" at the start,
// "暗記 0:01" in the last second.
static void show_time_left(uint32_t left)
{
    int32_t seconds = (int32_t)((left + 999) / 1000);
    if (seconds == g_shown) return;
    g_shown = seconds;
    char text[32];
    snprintf(text, sizeof text, "暗記 %d:%02d", (int)(seconds / 60), (int)(seconds % 60));
    set_title_countdown(text);
}

// Starts the timer for the next thing to do: the next change of the seconds shown or the signal
// while the countdown runs; a look again while a chime or the first step waits.
static void schedule(uint32_t left)
{
    if (g_counting) {
        uint32_t next = left % 1000;
        if (next == 0) next = 1000;
        if (!g_signal_passed && g_signal > 0 && left > g_signal && left - g_signal < next) next = left - g_signal;
        start_timer(TIMER_MEMORISATION, next);
    } else if (g_chimes_waiting > 0 || g_start_waiting) {
        start_timer(TIMER_MEMORISATION, WAIT_PERIOD);
    }
}

// Brings the countdown up to the tick count; the time left.
static uint32_t advance_countdown()
{
    uint32_t elapsed = tick_count() - g_start_tick;
    uint32_t left = elapsed < g_length ? g_length - elapsed : 0;
    if (!g_signal_passed && g_signal > 0 && left <= g_signal) {
        g_signal_passed = true;
        g_chimes_waiting++;
    }
    if (left > 0) {
        show_time_left(left);
        return left;
    }
    // The end: the title returns to normal, the end chime sounds, and under auto-read the game
    // starts by itself after it.
    g_counting = false;
    g_shown = -1;
    set_title_countdown("");
    g_chimes_waiting++;
    g_start_waiting = has_check_mark(COMMAND_AUTO_READ);
    return 0;
}

// Plays a waiting chime when nothing else uses the device (never over a verse or a preview, nor
// while an export's worker or the studio owns the reading), then starts the first step once no
// chime is left.
static void go_on()
{
    if (g_playback_state != Idle || !activity_allows(ACT_SOUND_CHIME)) return;
    if (g_chimes_waiting > 0) {
        g_chimes_waiting--;
        // A device that takes no chime leaves the silence; the countdown goes on regardless.
        if (play_chime(memorisation_chime().data(), (uint32_t)memorisation_chime().size(), CHIME_RATE)) return;
    }
    // The end chime played first; the stop question, when shown, is answered first.
    if (g_chimes_waiting == 0 && g_start_waiting && !g_asking) {
        g_start_waiting = false;
        press_read();
    }
}

void memorisation_timer_tick()
{
    kill_timer(TIMER_MEMORISATION);
    uint32_t left = g_counting ? advance_countdown() : 0;
    go_on();
    schedule(left);
}

void memorisation_chime_over()
{
    go_on();
    // While the countdown runs its timer keeps its own period; after it, the look-again timer
    // of the end chime is done with or started afresh.
    if (g_counting) return;
    kill_timer(TIMER_MEMORISATION);
    schedule(0);
}

bool memorisation_counting() { return g_counting; }

void stop_memorisation()
{
    bool counting = g_counting;
    g_counting = false;
    g_shown = -1;
    g_chimes_waiting = 0;
    g_start_waiting = false;
    kill_timer(TIMER_MEMORISATION);
    if (g_playback_state == Chime) stop_wave_output();
    if (counting) set_title_countdown("");
}

void ask_to_stop_memorisation()
{
    if (g_asking) return;
    g_asking = true;
    bool yes = message_box(main_window(), "暗記時間を中止しますか？", "確認", BOX_YESNO) == ANSWER_YES;
    g_asking = false;
    // The countdown may have ended while the question was shown: Yes then also forgets the
    // first step waiting to start; No lets it start.
    if (yes) stop_memorisation();
}

void forget_memorisation_leftovers()
{
    // A chime playing is cut by the step's own stop of the output.
    if (g_chimes_waiting > 0 || g_start_waiting) {
        g_chimes_waiting = 0;
        g_start_waiting = false;
        kill_timer(TIMER_MEMORISATION);
    }
}

void memorisation_command()
{
    // The export's worker owns the reading; a step under way has the menus grayed anyway.
    switch (current_rule(ACT_MEMORISATION).answer) {
    case ACTIVITY_REFUSES:
        return;
    case ACTIVITY_ASKS_TO_STOP:
        ask_to_stop_memorisation();
        return;
    case ACTIVITY_ALLOWS:
        break;
    }
    double minutes = g_settings.anki_minutes;
    if (!(minutes > 0 && minutes <= LONGEST_MINUTES)) {
        message_box(main_window(),
                    "暗記時間(ANKI_MINUTES)の設定が正しくありません。\r\n"
                    "config.txtに0より大きく1440以下の分数を書いて下さい。",
                    "エラー", BOX_OK);
        return;
    }
    // An auto-read wait or a preview ends, and a chime of an earlier countdown with it: the game
    // waits for the memorisation time.
    stop_memorisation();
    end_step();
    g_length = minutes_to_ms(minutes);
    if (g_length == 0) g_length = 1;
    // A signal at or beyond the start, or none at all (0), sounds no signal chime.
    double signal = g_settings.anki_signal_minutes;
    g_signal = signal > 0 && signal < minutes ? minutes_to_ms(signal) : 0;
    if (g_signal >= g_length) g_signal = 0;
    g_signal_passed = false;
    g_counting = true;
    g_start_tick = tick_count();
    show_time_left(g_length);
    schedule(g_length);
}
