// config.txt: read once at start-up into the settings and the card-set list; the card-set block
// is rewritten when the card-set editor confirms its changes.
//
// Files are opened in binary mode and Windows text mode is imitated here, in one place
// (read_text_char): CR LF arrives as a single line feed, and every line written ends in CR LF.
// Ctrl-Z is an ordinary byte.
#include "settings/config_file.h"

#include <cstring>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "platform/platform.h"

enum { CARD_SET_LINE_MAX = 2047 };  // characters of a piece of a line when rewriting the block

static const char BLOCK_BEGIN[] = "//fudaset_begin";
static const char BLOCK_END[] = "//fudaset_end";

// The next character of a file read in text mode: CR LF comes as one line feed. EOF at the end.
static int read_text_char(FILE* file)
{
    int c = getc(file);
    if (c != '\r') return c;
    int next = getc(file);
    if (next == '\n') return '\n';
    if (next != EOF) ungetc(next, file);
    return c;
}

bool read_compact_line(FILE* file, std::string& line)
{
    line.clear();
    for (;;) {
        int c = read_text_char(file);
        if (c == EOF) return !line.empty();
        // A line that has reached its limit takes one more character, whatever it is, and ends.
        if (line.size() == COMPACT_LINE_MAX - 1) {
            line += char(c);
            return true;
        }
        if (c == '\t' || c == '\r' || c == ' ') continue;
        if (c == '\n') return true;
        line += char(c);
    }
}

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

// Tells the user about a key that is none of the nine (no owner: the main window does not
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
    else if (key == "DEFAULT_YOMITE") store_yomite(value);
    else if (key == "DEFAULT_AUTOREAD") store_int(g_settings.default_autoread, value);
    else if (key == "DEFAULT_FUDASET_INDEX") store_int(g_settings.default_fudaset_index, value);
    else if (key == "FUDASET") store_card_set(value);
    else return false;
    return true;
}

void load_config()
{
    FILE* file = open_file(g_app_paths.config_path, "rb");
    if (!file) return;
    std::string line;
    while (read_compact_line(file, line)) {
        // Drop the comment, then split at the first '=' (the value keeps any further ones).
        size_t comment = line.find("//");
        if (comment != std::string::npos) line.resize(comment);
        size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        std::string key = line.substr(0, equals);
        if (!store_setting(key, line.substr(equals + 1))) report_unknown_key(key);
    }
    fclose(file);
}

// The whole file as text mode reads it (CR LF as a line feed); false on a read error.
static bool read_text_file(FILE* file, std::string& text)
{
    text.clear();
    int c;
    while ((c = read_text_char(file)) != EOF) text += char(c);
    return !ferror(file);
}

// The next piece of a line from text at pos, as a 2048-byte line buffer receives it: up to 2047
// characters, with the line feed that ends them. A line feed right after 2047 characters still
// belongs to the piece, so that a line of 2047 characters comes whole instead of leaving an
// empty line behind. False at the end of the text.
static bool next_line_piece(const std::string& text, size_t& pos, std::string& piece)
{
    if (pos >= text.size()) return false;
    size_t length = 0;
    while (pos + length < text.size() && length < CARD_SET_LINE_MAX && text[pos + length] != '\n') length++;
    if (pos + length < text.size() && text[pos + length] == '\n') length++;
    piece.assign(text, pos, length);
    pos += length;
    return true;
}

// Whether a line starts with a block marker; any text may follow the marker.
static bool starts_with(const std::string& line, const char* marker) { return line.compare(0, strlen(marker), marker) == 0; }

// The lines of the old file outside every card-set block, each ended by CR LF. A block without
// its end marker runs to the end of the file.
static std::string lines_outside_block(const std::string& text)
{
    std::string kept;
    std::string line;
    size_t pos = 0;
    bool inside = false;
    while (next_line_piece(text, pos, line)) {
        if (starts_with(line, BLOCK_BEGIN)) {
            inside = true;
        } else if (starts_with(line, BLOCK_END)) {
            inside = false;
        } else if (!inside) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            kept += line + "\r\n";
        }
    }
    return kept;
}

// The card-set block as the program writes it: the default set's index and one line per set.
static std::string card_set_block()
{
    std::string block = std::string(BLOCK_BEGIN) + "\r\n";
    block += "DEFAULT_FUDASET_INDEX = " + std::to_string(g_settings.default_fudaset_index) + "\r\n";
    for (const Fudaset& set : g_fudaset_list)
        block += std::string("FUDASET = ") + (set.locked ? '1' : '0') + ":" + set.title + ":" + set.kimariji_text + "\r\n";
    block += std::string(BLOCK_END) + "\r\n";
    return block;
}

// Reports a failed rewrite to the user, over the main window.
static void report_rewrite_error(const char* text) { message_box(main_window(), text, "エラー", BOX_OK); }

void save_card_sets()
{
    // A read error half-way counts as a failed read: writing then would lose the unread lines.
    FILE* file = open_file(g_app_paths.config_path, "rb");
    std::string old_text;
    bool read = file && read_text_file(file, old_text);
    if (file) fclose(file);
    if (!read) {
        report_rewrite_error("コンフィグファイル読み込みエラー");
        return;
    }
    std::string contents = lines_outside_block(old_text) + card_set_block();
    // The file is replaced in one step, so a failed rewrite leaves the old one whole.
    if (!write_user_file(g_app_paths.config_path, contents)) report_rewrite_error("コンフィグファイル書き込みエラー");
}
