// The version window on Windows (template 107): filled once when it opens.
#include <windows.h>

#include <mmsystem.h>

#include "app/win32/dialogs_win32.h"
#include "dialogs/version_dialog.h"
#include "resources/resource.h"

// The report reads the system's bits by the program's own names for them.
static_assert(WAVE_SUPPORT_PITCH == WAVECAPS_PITCH && WAVE_SUPPORT_PLAYBACKRATE == WAVECAPS_PLAYBACKRATE &&
                  WAVE_SUPPORT_VOLUME == WAVECAPS_VOLUME && WAVE_SUPPORT_LRVOLUME == WAVECAPS_LRVOLUME &&
                  WAVE_SUPPORT_SYNC == WAVECAPS_SYNC && WAVE_SUPPORT_SAMPLEACCURATE == WAVECAPS_SAMPLEACCURATE,
              "capability bits");
// Twelve formats are covered: 11.025, 22.05 and 44.1 kHz (1, 2, 4), mono or stereo (M, S), 8 or 16
// bits, so 4S16 is 44.1 kHz stereo at 16 bits. A constant that differs from the system's stops the
// build here, before the report could name the wrong format.
static_assert(WAVE_FORMAT_BIT_1M08 == WAVE_FORMAT_1M08 && WAVE_FORMAT_BIT_1S08 == WAVE_FORMAT_1S08 &&
                  WAVE_FORMAT_BIT_1M16 == WAVE_FORMAT_1M16 && WAVE_FORMAT_BIT_1S16 == WAVE_FORMAT_1S16 &&
                  WAVE_FORMAT_BIT_2M08 == WAVE_FORMAT_2M08 && WAVE_FORMAT_BIT_2S08 == WAVE_FORMAT_2S08 &&
                  WAVE_FORMAT_BIT_2M16 == WAVE_FORMAT_2M16 && WAVE_FORMAT_BIT_2S16 == WAVE_FORMAT_2S16 &&
                  WAVE_FORMAT_BIT_4M08 == WAVE_FORMAT_4M08 && WAVE_FORMAT_BIT_4S08 == WAVE_FORMAT_4S08 &&
                  WAVE_FORMAT_BIT_4M16 == WAVE_FORMAT_4M16 && WAVE_FORMAT_BIT_4S16 == WAVE_FORMAT_4S16,
              "format bits");

// Passes no refresh handler, unlike the volume levelling window: the init handler alone fills the
// window, and later input goes to the command handler.
void run_version_dialog() { run_plain_dialog(IDD_VERSION, version_dialog_init, version_dialog_command); }
