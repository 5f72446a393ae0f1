/*
 * Defines the one settings object the program shares, filled with its defaults.
 */
#include "settings/settings.h"

Settings g_settings;

void reset_settings() { g_settings = Settings(); }
