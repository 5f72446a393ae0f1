#include "diagnostics/audio_check.h"
