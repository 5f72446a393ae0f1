// Placeholder until the configuration file is built.
#include "settings/config_file.h"

bool read_compact_line(FILE*, std::string&) { return false; }
void load_config() {}
void save_card_sets() {}
