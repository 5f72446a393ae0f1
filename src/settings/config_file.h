// config.txt: the settings and the card sets, read once at start-up; a setting changed in the
// program rewrites only its own lines (save_setting, save_settings), the card sets only their
// block (save_card_sets, cards/card_set_file.h).
#pragma once

#include <string>
#include <vector>

// Reads config.txt (config_path) into g_settings and appends its card sets to g_fudaset_list.
// A missing file leaves the defaults silently; an unknown key shows a message and is skipped.
void load_config();

// Sets one setting in config.txt, as a menu command that changes it does: every line that sets
// the key becomes "KEY = value" (CR LF); without one, the line goes above the card-set block, or
// at the end. Every other byte of the file stays as it was. The file is replaced in one step, and
// made when there is none; false, the old file whole, when it cannot be read or written.
bool save_setting(const char* key, const std::string& value);
// A key of config.txt and the value a save writes for it.
struct SettingLine {
    const char* key;
    std::string value;
};
// Sets several settings in config.txt, each as save_setting sets one, in the order given (a new
// key after the new keys before it): one read and one rewrite in one step, so either every key is
// saved or, false, the old file stays whole. Nothing to set leaves the file alone and gives true.
bool save_settings(const std::vector<SettingLine>& lines);
// The key a line of config.txt sets, as load_config finds it: blanks removed, the comment cut,
// up to the first '=' ("" when the line sets nothing).
std::string config_line_key(const std::string& raw);
