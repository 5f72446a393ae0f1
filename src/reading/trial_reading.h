// Verses played again outside the steps, from clips of their own, the position, the order and
// the files untouched: 試す of the reading settings window and もう一度.
#pragma once

#include "audio/clip_preparation.h"
#include "base/settings.h"

// The clips of a try or a verse read again (the reading's own stay as they are, ready for the
// next step). Only the window's thread uses it.
extern ClipPair g_trial_pair;
// The clip of a studio take being heard (試聴), apart from the verses of the voice.
extern ClipPair g_take_pair;

// 試す: plays, with `settings` in place of the program's, the lower verse of the card read last
// (the prelude's at the start of a game), the pause, then the upper verse of that same card (at
// the start of a game: the prelude's upper verse when the voice has one), so that the pause is
// heard without revealing a card still to come. Pressed while a try plays, it only stops it. It
// ends a preview or a verse read again; nothing happens during a step, an export, the studio or
// the memorisation timer's chime (false then).
bool try_reading_settings(const Settings& settings);

// After the settings changed (the reading settings window's OK): the clips of the next step are
// prepared again at once when the reading is idle, so that the next press reads with the new
// values without delay; during a step, a preview or a try, when it ends (next_step_changed).
void settings_changed();

// もう一度: plays the upper verse of the card read last once more, with its fade-in, then stops; the
// next press goes on as if nothing had happened. A press while it plays starts it again. Nothing
// before the first card of a game, or while a step, the memorisation time, an export or the studio
// is under way.
void read_again();

// 試聴 of the studio: prepares the recording of the request (a take, its OGG bytes carried in the
// request) as the half it is to be, and plays it alone: an upper verse with its fade-in, a lower verse
// with its fade-out. Whatever plays is stopped first. false when it cannot be prepared (nothing
// plays then).
bool play_studio_take(const ClipRequest& request, ClipHalf half);
// After recordings changed on disk (the studio wrote them): nothing prepared before is used
// again; the clips of the next step are prepared afresh when the reading is idle.
void recordings_changed();
