// The clips of the reading: what the verse of a reading position needs, resolved from the cards,
// the voice, the settings and the adjustment tables into a request, and the pair of clips the
// reading owns.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/clip_preparation.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "settings/adjustments.h"

// The reading's own clips: a step, an adjustment window's preview and an export running today
// prepare into it, and the wave output plays from it. Only the window's thread uses it (or the
// export's worker while the export runs, when nothing else does).
extern ClipPair g_live_pair;

// What the clips of a reading are resolved from: the live reading's state, or an export's copy of it.
struct ReadingSource {
    const std::vector<int32_t>& order;  // the shuffled cards
    const int32_t* in_set;              // by card number, 101 entries
    const Voice& voice;
    const Settings& settings;
    const AdjustmentTable* tables;  // by AdjustmentKind
};

// What any recording of a card's half needs besides its path: the card's adjustments from the
// tables (by AdjustmentKind; a value that is not a number, or a table without the card, counts as
// none) and the settings' threshold, fades and pause.
ClipRequest verse_clip_request(int32_t card, ClipHalf half, const Settings& settings, const AdjustmentTable* tables);

// What the half of the card at the reading position needs: the voice's recording (the prelude's
// lower verse joined to its upper verse when the voice has it, and repeated with JOKA_REPEAT),
// the card's adjustments (a value that is not a number counts as none) and the settings.
ClipRequest clip_request(const ReadingSource& source, int32_t position, ClipHalf half);
// The same as the program stands now.
ClipRequest clip_request(int32_t position, ClipHalf half);

// Prepares the half of the card at the reading position into the pair; position -1 releases it.
ClipResult prepare_clip(ClipPair& pair, const ReadingSource& source, int32_t position, ClipHalf half);
// The same as the program stands now; a recording that cannot be decoded is reported
// (report_decode_failure) and leaves the buffer absent.
void prepare_clip(ClipPair& pair, int32_t position, ClipHalf half);

// Tells the player, over the main window, that a recording could not be decoded
// ("oggファイルの読み込み失敗"): the one message of a step, a try, もう一度 and an export alike.
void report_decode_failure();
