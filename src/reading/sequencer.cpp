#include "reading/sequencer.h"

#include "audio/clip_preparation.h"
#include "platform/platform.h"

uint32_t prepare_pair(int32_t simonoku_position, int32_t kaminoku_position)
{
    uint32_t t0 = tick_count();
    // The kaminoku first: the simonoku's pause is shortened by the kaminoku's lead.
    prepare_clip(kaminoku_position, KAMINOKU);
    prepare_clip(simonoku_position, SIMONOKU);
    uint32_t t1 = tick_count();
    return t0 < t1 ? t1 - t0 : 0;
}
