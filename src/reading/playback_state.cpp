/*
 * Holds the single playback state shared by preview and countdown.
 */
#include "reading/playback_state.h"

// Starts Idle, since go_on() plays no waiting chime otherwise.
PlaybackState g_playback_state = Idle;
