// config.txt: the settings and the card sets, read once at start-up; only the card-set block is
// ever rewritten (save_card_sets, cards/card_set_file.h).
#pragma once

// Reads config.txt (config_path) into g_settings and appends its card sets to g_fudaset_list.
// A missing file leaves the defaults silently; an unknown key shows a message and is skipped.
void load_config();
