#include "reading/sequencer.h"

#include <cstdint>

#include "audio/clip_preparation.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/wave_device.h"
#include "platform/window.h"
#include "reading/beginner_step.h"
#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/wave_output.h"

// The count of card changes when the step under way started (see finish_reading).
static uint32_t g_step_card_changes = 0;
// The card whose upper verse the step under way reads (the 読んだ札 window of random reading lists it).
static int32_t g_step_card = 0;

// A change of what the next step reads came while the reading was busy: its clips are prepared
// once it is free (or by the next press).
static bool g_preparation_due = false;

// The auto-read wait between two steps runs.
static bool g_auto_read_waiting = false;

// Stops the auto-read wait, if it runs.
static void end_auto_read_wait()
{
    kill_timer(TIMER_AUTO_READ);
    g_auto_read_waiting = false;
}

bool auto_read_waiting() { return g_auto_read_waiting; }

void reset_sequencer()
{
    g_auto_read_waiting = false;
    g_preparation_due = false;
}

// The longest period a timer of the main window takes (the system clamps longer ones to it).
static const double TIMER_MAXIMUM = 2147483647.0;

// Milliseconds of a setting in seconds, truncated toward zero; a value too large for a timer
// waits as long as a timer can, instead of wrapping round to some short period.
static uint32_t timer_period(double seconds)
{
    double milliseconds = seconds * 1000.0;
    if (milliseconds <= 0) return 0;
    if (milliseconds >= TIMER_MAXIMUM) return (uint32_t)TIMER_MAXIMUM;
    return (uint32_t)milliseconds;
}

// Ends the current step as though "中断" had been pressed during its lower verse: the position
// stays, so the next press reads the same pair again.
static void stop_step()
{
    set_menu_bar_enabled(true);
    stop_wave_output();
    set_read_button_text("詠む");
    // A change during the stopped step is prepared now that nothing is read.
    prepare_changes_left();
}

// What the players see of a step that has started: the button stops it, the menus are grayed.
static void show_step_started()
{
    set_read_button_text("中断");
    menu_redraw();
}

// Starts the prepared step playing: the lower verse with its pause, then the upper verse (or a
// beginner's step: a card whole).
static void play_step()
{
    bool written = beginner_reading() ? play_beginner_step(g_reading_position) : open_wave_output(Reading);
    // The device refused a verse: it has gone, and the step ends as its stop would.
    if (!written) {
        wave_device_lost();
        return;
    }
    // Nothing went out (no lower verse): no notice will ever come.
    if (wave_buffers_pending() == 0) stop_step();
}

uint32_t prepare_pair(int32_t simonoku_position, int32_t kaminoku_position)
{
    uint32_t t0 = tick_count();
    // The kaminoku first: the simonoku's pause is shortened by the kaminoku's lead.
    prepare_clip(g_live_pair, kaminoku_position, KAMINOKU);
    prepare_clip(g_live_pair, simonoku_position, SIMONOKU);
    uint32_t t1 = tick_count();
    return t0 < t1 ? t1 - t0 : 0;
}

// Prepares the pair of a match reading from the position read last to the next, quietly: a
// recording that cannot be read is reported by the press, which tries it again.
static void prepare_pair_quietly(int32_t reading_position, int32_t next_position)
{
    // The kaminoku first: the simonoku's pause is shortened by the kaminoku's lead.
    make_clip(g_live_pair, KAMINOKU, clip_request(next_position, KAMINOKU));
    make_clip(g_live_pair, SIMONOKU, clip_request(reading_position, SIMONOKU));
}

void prepare_first_step()
{
    if (random_reading_mode() || beginner_reading() || g_reading_position + 1 > g_in_set_count) return;
    prepare_pair_quietly(g_reading_position, g_reading_position + 1);
}

uint32_t prepare_next_step(int32_t reading_position, int32_t next_position)
{
    g_preparation_due = false;
    if (beginner_reading()) return prepare_beginner_step(reading_position, next_position);
    return prepare_pair(reading_position, next_position);
}

// Whether the next step's clips may be prepared now: nothing plays, no step or export under way.
static bool may_prepare_now() { return g_playback_state == Idle && activity_allows(ACT_PREPARE); }

// Prepares what the next press plays, from the position read last.
static void prepare_for_next_press()
{
    g_preparation_due = false;
    // Random reading draws the next card at the press: none is drawn for a preparation.
    if (random_reading_mode() && !g_next_chosen) return;
    choose_next_position();
    if (g_next_position > g_in_set_count) return;
    // A beginner's step reads another lower verse than a match does.
    if (beginner_reading())
        prepare_beginner_step(g_reading_position, g_next_position);
    else
        prepare_pair_quietly(g_reading_position, g_next_position);
}

void next_step_changed()
{
    if (may_prepare_now())
        prepare_for_next_press();
    else
        g_preparation_due = true;
}

void prepare_changes_left()
{
    if (g_preparation_due && may_prepare_now()) prepare_for_next_press();
}

void press_read()
{
    switch (current_rule(ACT_READ).answer) {
    case ACTIVITY_REFUSES:
        // No step starts while an export runs or the studio is open (their windows are modal; a
        // press from the joystick or a pending auto-read only ends the auto-read chain).
        end_auto_read_wait();
        kill_timer(TIMER_START_DELAY);
        return;
    case ACTIVITY_ASKS_TO_STOP:
        // During the memorisation time a press only asks whether to stop it.
        ask_to_stop_memorisation();
        return;
    case ACTIVITY_ALLOWS:
        break;
    }
    // The game starts now: what a countdown just over still had to do is forgotten.
    forget_memorisation_leftovers();
    // A press cancels the start delay and the auto-read wait.
    end_auto_read_wait();
    kill_timer(TIMER_START_DELAY);
    // During the preparation, the start delay or the lower verse a press stops the step.
    if (g_playback_state == ReadingSimonoku) {
        stop_step();
        return;
    }
    // The upper verse is never cut short.
    if (g_playback_state == ReadingKaminoku) return;
    // Idle (the device may be open and idle since the last step, and stays so for this one's
    // verses), or a preview of an adjustment window, which ends here.
    stop_playback_keeping_idle_device();
    choose_next_position();
    // The end of the game: nothing is read. The button, which the auto-read chain left reading
    // "中断", says "詠む" again.
    if (g_next_position > g_in_set_count) {
        set_read_button_text("詠む");
        return;
    }
    // The sound first, then what the players see. The menus are grayed at once, so that none
    // opens while the step is prepared (a recording that cannot be read is reported meanwhile),
    // but the button's text and the grayed bar are drawn once the device has the verses.
    menu_bar_enable(false);
    g_playback_state = ReadingSimonoku;
    g_step_card_changes = g_card_changes;
    g_step_card = position_to_card(g_next_position);
    // Normally both clips were prepared at the end of the previous step and this costs nothing.
    prepare_next_step(g_reading_position, g_next_position);
    // Manual reading gives the players a moment between the press and the verse.
    if (g_settings.button_to_read > 0 && !has_check_mark(COMMAND_AUTO_READ)) {
        show_step_started();
        start_timer(TIMER_START_DELAY, timer_period(g_settings.button_to_read));
        return;
    }
    play_step();
    // Unless nothing went out and the step has ended already.
    if (g_playback_state == ReadingSimonoku) show_step_started();
}

void finish_reading()
{
    // The upper verse of the next position has been heard: it is the position read last now.
    // Unless the cards changed while it was read (the card set editor stays open beside the
    // reading, and a step can start under the read-by-kimariji and karafuda windows): the change
    // has placed the position in the new game, and the next position was chosen in the old one.
    g_next_chosen = false;
    if (g_card_changes == g_step_card_changes) g_reading_position = g_next_position;
    if (random_reading_mode()) note_random_draw(g_step_card);
    choose_next_position();
    g_next_chosen = true;
    // Prepare the coming step while the players take the card.
    uint32_t elapsed = 0;
    if (g_next_position <= g_in_set_count) elapsed = prepare_next_step(g_reading_position, g_next_position);
    if (has_check_mark(COMMAND_AUTO_READ)) {
        // The gap between this upper verse and the next lower verse stays DEFAULT_AUTOREAD
        // unless preparing took longer.
        uint32_t wait = (uint32_t)g_settings.default_autoread;
        start_timer(TIMER_AUTO_READ, elapsed < wait ? wait - elapsed : 0);
        g_auto_read_waiting = true;
    } else {
        g_playback_state = Idle;
        set_read_button_text("詠む");
    }
    save_position(g_reading_position);
    set_menu_bar_enabled(true);
}

void end_step()
{
    end_auto_read_wait();
    kill_timer(TIMER_START_DELAY);
    stop_step();
}

void end_reading_for_export() { end_step(); }

void on_timer(int id)
{
    if (id == TIMER_AUTO_READ) {
        // The auto-read wait is over: the next step starts as a press would start it.
        end_auto_read_wait();
        g_playback_state = Idle;
        press_read();
    } else if (id == TIMER_MEMORISATION) {
        memorisation_timer_tick();
    } else if (id == TIMER_WAVE_WATCH) {
        kill_timer(TIMER_WAVE_WATCH);
        // Buffers still on the device past their time: it has stopped answering.
        if (wave_buffers_pending() > 0) wave_device_lost();
    } else if (id == TIMER_START_DELAY) {
        kill_timer(TIMER_START_DELAY);
        // An expiry that outlived its step (stopped meanwhile) starts nothing.
        if (g_playback_state != ReadingSimonoku) return;
        play_step();
    }
}

void on_wave_done(int header)
{
    // Buffers returned by the reset of a stopped playback belong to no step.
    if (!accept_wave_notice(header)) return;
    // The lead-in's silence ends nothing: its verses follow (a device that refused them has
    // been taken as gone already).
    if (header == LEAD_IN_HEADER) return;
    // The memorisation timer's chime is no verse: its end only closes the device and lets the
    // timer go on.
    if (header == CHIME_HEADER) {
        if (g_playback_state == Chime) {
            stop_wave_output();
            memorisation_chime_over();
            prepare_changes_left();
        }
        return;
    }
    switch (g_playback_state) {
    case ReadingSimonoku:
        // The lower verse and its pause have played; the upper verse follows, if it went out.
        if (wave_buffers_pending() == 0)
            stop_step();
        else
            g_playback_state = ReadingKaminoku;
        break;
    case ReadingKaminoku:
        // A beginner's step goes on with the card's lower verse.
        if (wave_buffers_pending() > 0) break;
        // The step is complete. The device stays open and idle until the next stop: a wireless
        // speaker keeps its link between the steps.
        idle_wave_output();
        finish_reading();
        g_playback_state = Idle;
        break;
    case PreviewKaminoku:
    case PreviewSimonoku:
    case Trying:
    case ReadingAgain:
    case StudioTake:
        // A preview, a try, a verse read again or a take ends with its last verse; a change made
        // while it played is prepared then.
        if (wave_buffers_pending() > 0) break;
        stop_wave_output();
        prepare_changes_left();
        break;
    case Idle:
    case Chime:
        break;
    }
}

// What the player is told when the sound stops in a step, and in a preview, a try, もう一度 or
// the studio's 試聴.
static const char STEP_SOUND_STOPPED[] =
    "音が止まりました。音の出る機器を確かめてください。\r\n次に「詠む」を押すと、同じところを初めから詠み直します。";
static const char SOUND_STOPPED[] = "音が止まりました。音の出る機器を確かめてください。";

void wave_device_lost()
{
    const PlaybackState state = g_playback_state;
    // The watch ends first: the box's own message loop must not see the same loss again.
    kill_timer(TIMER_WAVE_WATCH);
    switch (state) {
    case Idle:
        // Nothing of ours was playing (the notices of a stopped playback are not waited for).
        return;
    case Chime:
        // The chime is not worth a box: the memorisation time goes on without it.
        stop_wave_output();
        memorisation_chime_over();
        prepare_changes_left();
        return;
    case ReadingSimonoku:
    case ReadingKaminoku:
        // The step ends as "中断" would end it: its position stays, so the next press reads the
        // same pair again, on a device opened afresh.
        kill_timer(TIMER_START_DELAY);
        stop_step();
        message_box(main_window(), STEP_SOUND_STOPPED, "エラー", BOX_OK | BOX_ICON_WARNING);
        return;
    case PreviewKaminoku:
    case PreviewSimonoku:
    case Trying:
    case ReadingAgain:
    case StudioTake:
        stop_wave_output();
        prepare_changes_left();
        message_box(main_window(), SOUND_STOPPED, "エラー", BOX_OK | BOX_ICON_WARNING);
        return;
    }
}
