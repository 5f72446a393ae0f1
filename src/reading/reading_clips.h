// The clips of the reading: what the verse of a reading position needs, resolved from the cards,
// the voice, the settings and the adjustment tables into a request, and the pair of clips the
// reading owns.
#pragma once

#include <cstdint>

#include "audio/clip_preparation.h"

// The reading's own clips: a step, an adjustment window's preview and an export running today
// prepare into it, and the wave output plays from it. Only the window's thread uses it (or the
// export's worker while the export runs, when nothing else does).
extern ClipPair g_live_pair;

// What the half of the card at the reading position needs, as the program stands now: the
// current voice's recording (the prelude's lower verse joined to its upper verse when the voice
// has it, and repeated with JOKA_REPEAT), the card's adjustments (a value that is not a number
// counts as none) and the settings.
ClipRequest clip_request(int32_t position, ClipHalf half);

// Prepares the half of the card at the reading position into the pair; position -1 releases it.
// A recording that cannot be decoded is reported ("oggファイルの読み込み失敗") and leaves the
// buffer absent.
void prepare_clip(ClipPair& pair, int32_t position, ClipHalf half);
