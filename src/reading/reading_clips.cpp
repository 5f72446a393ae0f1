#include "reading/reading_clips.h"

#include <cstdint>

#include "base/app_paths.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "settings/adjustments.h"

ClipPair g_live_pair;

// The adjustment of a card's half in a working table (0.0 before any table is loaded). A value
// that is not a number ("nan" typed into an adjustment window or written in a file: atof takes
// it) counts as no adjustment, like any other number that cannot be read; it would otherwise
// silence the clip as a volume, refuse it as a pitch or speed, and never hit the cache.
static double adjustment(const AdjustmentTable& table, int32_t card, ClipHalf half)
{
    if (card < 0 || (size_t)card >= table.size()) return 0.0;
    double value = table[(size_t)card][half - 1];
    return value == value ? value : 0.0;
}

ClipRequest verse_clip_request(int32_t card, ClipHalf half, const Settings& settings, const AdjustmentTable* tables)
{
    ClipRequest request;
    request.volume = adjustment(tables[Volume], card, half);
    request.pitch = adjustment(tables[Pitch], card, half);
    request.speed = adjustment(tables[Speed], card, half);
    request.threshold = settings.threshold;
    request.fade_in = settings.kaminoku_fadein;
    request.fade_out = settings.simonoku_fadeout;
    request.pause = settings.ma_simonoku;
    return request;
}

ClipRequest clip_request(const ReadingSource& source, int32_t position, ClipHalf half)
{
    bool kaminoku = half == KAMINOKU;
    int32_t card = card_at_position(source.order, source.in_set, position);
    ClipRequest request = verse_clip_request(card, half, source.settings, source.tables);
    char path[PATH_SIZE];
    voice_clip_path(source.voice, card, kaminoku, path);
    request.path = path;
    // The prelude's upper verse, when the voice has it, goes in front of the prelude's recording.
    char prelude[PATH_SIZE];
    if (card == 0 && voice_clip_path(source.voice, 0, 1, prelude) && path_exists(prelude)) request.joined_path = prelude;
    // Read the match way, the prelude's lower verse comes twice, whether or not the voice has its
    // upper verse.
    request.repeat = !kaminoku && card == 0 && source.settings.joka_repeat != 0;
    return request;
}

ClipRequest clip_request(int32_t position, ClipHalf half)
{
    Voice voice = current_voice();
    ReadingSource source = {g_reading_order, g_in_set_flags, voice, g_settings, g_working_tables};
    return clip_request(source, position, half);
}

ClipResult prepare_clip(ClipPair& pair, const ReadingSource& source, int32_t position, ClipHalf half)
{
    if (position == -1) {
        release_clip(pair, half);
        return CLIP_READY;
    }
    return make_clip(pair, half, clip_request(source, position, half));
}

void prepare_clip(ClipPair& pair, int32_t position, ClipHalf half)
{
    Voice voice = current_voice();
    ReadingSource source = {g_reading_order, g_in_set_flags, voice, g_settings, g_working_tables};
    if (prepare_clip(pair, source, position, half) == CLIP_DECODE_FAILED) report_decode_failure();
}

void report_decode_failure() { message_box(main_window(), "oggファイルの読み込み失敗", "", BOX_OK); }
