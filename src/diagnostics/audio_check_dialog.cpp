#include "diagnostics/audio_check_dialog.h"
