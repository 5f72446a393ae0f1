// config.txt: read once at start-up into the settings and the card-set list (the card-set block
// is rewritten by save_card_sets, with the card sets).
#include "settings/config_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_set_file.h"
#include "cards/card_sets.h"
#include "platform/files.h"
#include "platform/message_box.h"

// Converts an integer setting; a value without digits gives 0.
static void store_int(int32_t& setting, const std::string& value) { setting = parse_lenient_int(value.c_str()); }

// Converts a real setting; a value that is no finite number gives 0.0.
static void store_real(double& setting, const std::string& value) { setting = parse_lenient_real(value.c_str()); }

// Keeps the voice name; a name too long for the setting is ignored, leaving the earlier value.
static void store_yomite(const std::string& value)
{
    if (value.size() >= sizeof g_settings.default_yomite) return;
    memcpy(g_settings.default_yomite, value.c_str(), value.size() + 1);
}

// Appends the card set of a FUDASET value: "1:" or "0:" (locked or not), the title, ":", the
// kimariji text. A value too short to hold the flag is skipped.
static void store_card_set(const std::string& value)
{
    if (value.size() < 2) return;
    Fudaset set;
    set.locked = value.compare(0, 2, "1:") == 0;
    std::string rest = value.substr(2);
    size_t colon = rest.find(':');
    // Without a colon the set has neither title nor text, but is still added.
    if (colon != std::string::npos) {
        set.title = rest.substr(0, colon);
        set.kimariji_text = rest.substr(colon + 1);
    }
    g_fudaset_list.push_back(set);
}

// Tells the user about a key the program does not know (no owner: the main window does not
// exist yet).
static void report_unknown_key(const std::string& key)
{
    std::string text = "[エラー] 設定ファイル : \"" + key + "\"は無効な名前です";
    message_box(nullptr, text.c_str(), "エラー", BOX_OK);
}

// Stores one value by its key; false when the key is unknown.
static bool store_setting(const std::string& key, const std::string& value)
{
    if (key == "THRESHOLD") store_real(g_settings.threshold, value);
    else if (key == "SIMONOKU_FADEOUT") store_real(g_settings.simonoku_fadeout, value);
    else if (key == "KAMINOKU_FADEIN") store_real(g_settings.kaminoku_fadein, value);
    else if (key == "MA_SIMONOKU") store_real(g_settings.ma_simonoku, value);
    else if (key == "BUTTON_TO_READ") store_real(g_settings.button_to_read, value);
    else if (key == "LEAD_IN_SILENCE") store_real(g_settings.lead_in_silence, value);
    else if (key == "DEFAULT_YOMITE") store_yomite(value);
    else if (key == "DEFAULT_AUTOREAD") store_int(g_settings.default_autoread, value);
    else if (key == "DEFAULT_FUDASET_INDEX") store_int(g_settings.default_fudaset_index, value);
    else if (key == "FUDASET") store_card_set(value);
    else if (key == "KARAFUDA") store_int(g_settings.karafuda, value);
    else if (key == "KARAFUDA_TOMOFUDA") store_int(g_settings.karafuda_tomofuda, value);
    else if (key == "ANKI_MINUTES") store_real(g_settings.anki_minutes, value);
    else if (key == "ANKI_SIGNAL_MINUTES") store_real(g_settings.anki_signal_minutes, value);
    else if (key == "JOKA_REPEAT") store_int(g_settings.joka_repeat, value);
    else if (key == "BEGINNER_READING") store_int(g_settings.beginner_reading, value);
    else if (key == "MAIN_WINDOW") g_settings.main_window = value;
    else return false;
    return true;
}

// Splits a line as read_compact_line gives it into its key and value: the comment cut, then the
// first '=' (the value keeps any further ones). False when the line sets nothing.
static bool split_setting(std::string line, std::string* key, std::string* value)
{
    size_t comment = line.find("//");
    if (comment != std::string::npos) line.resize(comment);
    size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    *key = line.substr(0, equals);
    if (value) *value = line.substr(equals + 1);
    return true;
}

void load_config()
{
    FILE* file = open_file(g_app_paths.config_path, "rb");
    if (!file) return;
    std::string line, key, value;
    while (read_compact_line(file, line)) {
        if (!split_setting(line, &key, &value)) continue;
        if (!store_setting(key, value)) report_unknown_key(key);
    }
    fclose(file);
}

std::string config_line_key(const std::string& raw)
{
    std::string line, key;
    for (char c : raw)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') line += c;
    return split_setting(line, &key, nullptr) ? key : std::string();
}

// The bytes of config.txt as they are, "" when there is none; false when it is there but cannot
// be read (writing then would lose what could not be read).
static bool read_config_bytes(std::string* bytes)
{
    bytes->clear();
    FILE* file = open_file(g_app_paths.config_path, "rb");
    if (!file) return !path_exists(g_app_paths.config_path);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
    bool failed = ferror(file) != 0;
    fclose(file);
    return !failed;
}

// The text of config.txt with the setting `key` set to `value`: every line that sets the key
// becomes "KEY = value" (CR LF); without one, the line goes above the card-set block, or at the
// end. Every other byte stays as it was.
static std::string with_setting(const std::string& old_text, const char* key, const std::string& value)
{
    std::string new_line = std::string(key) + " = " + value + "\r\n";
    std::string text;
    bool replaced = false;
    size_t block = std::string::npos;
    // Where the last line began in the new text, when it ends the file without a line end at the
    // reader's limit less one: any line end put after it would be read as its last character.
    size_t full_last_line = std::string::npos;
    // The file is taken apart into the lines load_config reads, which are not always whole
    // physical lines: a line of more than COMPACT_LINE_MAX kept characters is read as several,
    // each setting what it holds. Only the bytes of the lines that set the key are replaced, so
    // the file reads back with the new value and every other setting as it was.
    std::string line, line_key;
    for (size_t pos = 0; pos < old_text.size();) {
        size_t begin = pos;
        if (!next_compact_line(old_text, &pos, line)) {
            text.append(old_text, begin, std::string::npos);
            break;
        }
        if (split_setting(line, &line_key, nullptr) && line_key == key) {
            text += new_line;
            replaced = true;
            continue;
        }
        // The block's marker counts only at the start of a physical line.
        bool line_start = begin == 0 || old_text[begin - 1] == '\n';
        if (block == std::string::npos && line_start &&
            old_text.compare(begin, strlen(CARD_SET_BLOCK_BEGIN), CARD_SET_BLOCK_BEGIN) == 0)
            block = text.size();
        if (pos == old_text.size() && line.size() == COMPACT_LINE_MAX - 1) full_last_line = text.size();
        text.append(old_text, begin, pos - begin);
    }
    if (!replaced) {
        // A new line goes above the card-set block, which the program keeps at the end. Every
        // line is read from its first byte on, whatever comes before, so a whole line put in
        // front of one changes nothing the file says.
        size_t at = block != std::string::npos ? block : full_last_line != std::string::npos ? full_last_line : text.size();
        if (at > 0 && text[at - 1] != '\n') {
            text.insert(at, "\r\n");
            at += 2;
        }
        text.insert(at, new_line);
    }
    return text;
}

bool save_setting(const char* key, const std::string& value) { return save_settings({{key, value}}); }

bool save_settings(const std::vector<SettingLine>& lines)
{
    if (lines.empty()) return true;
    std::string text;
    if (!read_config_bytes(&text)) return false;
    // Each key is set in the text the one before it left, as saves one after another would.
    for (const SettingLine& line : lines) text = with_setting(text, line.key, line.value);
    return write_user_file(g_app_paths.config_path, text);
}
