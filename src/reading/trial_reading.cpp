#include "reading/trial_reading.h"

#include <cstdint>

#include "base/current_voice.h"
#include "base/main_window.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "reading/beginner_step.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/wave_output.h"
#include "settings/adjustments.h"

ClipPair g_trial_pair;
ClipPair g_take_pair;

// Prepares a half of the card at the reading position into the trial pair with the settings;
// false when it cannot be played (a recording that cannot be decoded is reported, as in a step).
static bool prepare_trial_clip(const Settings& settings, int32_t position, ClipHalf half)
{
    Voice voice = current_voice();
    ReadingSource source = {g_reading_order, g_in_set_flags, voice, settings, g_working_tables};
    ClipResult result = prepare_clip(g_trial_pair, source, position, half);
    if (result == CLIP_DECODE_FAILED) report_decode_failure();
    return result == CLIP_READY;
}

// Plays the pair's buffers of the mode in the state behind the lead-in; a verse without a
// recording plays nothing, and no notice will end it.
static void play_trial(PlaybackState state, PlaybackMode mode, double lead_in_seconds, ClipPair& pair = g_trial_pair)
{
    g_playback_state = state;
    // A device that refused the verse has gone.
    if (!open_wave_output(pair, mode, lead_in_seconds)) {
        wave_device_lost();
        return;
    }
    if (wave_buffers_pending() == 0) stop_wave_output();
}

bool try_reading_settings(const Settings& settings)
{
    if (!activity_allows(ACT_TRY)) return false;
    if (g_playback_state == Trying) {
        stop_wave_output();
        return true;
    }
    // A preview or a verse read again ends here.
    stop_wave_output();
    // The upper verse first: the lower verse's pause is shortened by its lead. At the start of a
    // game the card read last is the prelude, whose upper verse (when the voice has one) is
    // already joined in front of its lower verse.
    int32_t position = g_reading_position;
    if (!prepare_trial_clip(settings, position == 0 ? -1 : position, KAMINOKU)) return true;
    if (!prepare_trial_clip(settings, position, SIMONOKU)) return true;
    // The try plays the window's lead-in too: the player hears what OK would give.
    play_trial(Trying, Reading, settings.lead_in_silence);
    return true;
}

void settings_changed() { next_step_changed(); }

void read_again()
{
    if (g_reading_position == 0 || !activity_allows(ACT_READ_AGAIN)) return;
    stop_wave_output();
    if (!prepare_trial_clip(g_settings, g_reading_position, KAMINOKU)) return;
    play_trial(ReadingAgain, KaminokuOnly, g_settings.lead_in_silence);
}

bool play_studio_take(const ClipRequest& request, ClipHalf half)
{
    stop_wave_output();
    // Each 試聴 prepares its take afresh: the clip of the last take, held for nothing else, goes.
    // A take has a pair of its own: its format may differ from the voice's, and a pair opens the
    // device in the format of the clip it decoded last, which a verse of the voice kept beside the
    // take would then be played in.
    free_clip_buffers(g_take_pair);
    if (make_clip(g_take_pair, half, request) != CLIP_READY) return false;
    play_trial(StudioTake, half == KAMINOKU ? KaminokuOnly : SimonokuOnly, g_settings.lead_in_silence, g_take_pair);
    return true;
}

void recordings_changed()
{
    for (ClipPair* pair : {&g_live_pair, &g_trial_pair, &g_beginner_pair, &g_take_pair}) {
        release_clip(*pair, KAMINOKU);
        release_clip(*pair, SIMONOKU);
    }
    settings_changed();
}
