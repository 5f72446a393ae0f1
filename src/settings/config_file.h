// config.txt: the settings and the card sets, read once at start-up; only the card-set block is
// ever rewritten.
#pragma once

#include <cstdio>
#include <string>

enum { COMPACT_LINE_MAX = 1000 };  // characters of a line from read_compact_line

// The next line of a file open for reading, with tabs, carriage returns and spaces removed.
// A line longer than COMPACT_LINE_MAX characters ends there; the rest of the physical line is
// read as the next line. False at end of file (a last line without a line feed is delivered; a
// blank-only one is not).
bool read_compact_line(FILE* file, std::string& line);

// Reads config.txt (config_path) into g_settings and appends its card sets to g_fudaset_list.
// A missing file leaves the defaults silently; an unknown key shows a message and is skipped.
void load_config();

// Rewrites the card-set block of config.txt from g_fudaset_list and DEFAULT_FUDASET_INDEX,
// keeping every other line; reports its own failures.
void save_card_sets();
