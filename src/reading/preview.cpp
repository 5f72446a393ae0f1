#include "reading/preview.h"

#include "cards/reading_order.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"
#include "reading/wave_output.h"

void press_preview(bool simonoku)
{
    if (!activity_allows(ACT_PREVIEW)) return;
    PlaybackState before = g_playback_state;
    // A step under way ends as its stop would end it, so the read button and the menus come back
    // and no timer starts a step over the preview.
    end_step();
    if (before == (simonoku ? PreviewSimonoku : PreviewKaminoku)) return;
    prepare_pair(g_reading_position, g_next_position);
    g_playback_state = simonoku ? PreviewSimonoku : PreviewKaminoku;
    // A device that refused the verse has gone.
    if (!open_wave_output(simonoku ? SimonokuOnly : KaminokuOnly)) {
        wave_device_lost();
        return;
    }
    // A verse without a recording plays nothing, and no notice will end the preview.
    if (wave_buffers_pending() == 0) stop_wave_output();
}
