// The card-set block of config.txt, between its two marker lines: the default set's index and
// one FUDASET line per set. Every line outside the block is kept as it is.
#include "cards/card_set_file.h"

#include <cstring>
#include <string>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "platform/platform.h"

enum { CARD_SET_LINE_MAX = 2047 };  // characters of a piece of a line when rewriting the block

const char CARD_SET_BLOCK_BEGIN[] = "//fudaset_begin";
const char CARD_SET_BLOCK_END[] = "//fudaset_end";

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
        if (starts_with(line, CARD_SET_BLOCK_BEGIN)) {
            inside = true;
        } else if (starts_with(line, CARD_SET_BLOCK_END)) {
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
    std::string block = std::string(CARD_SET_BLOCK_BEGIN) + "\r\n";
    block += "DEFAULT_FUDASET_INDEX = " + std::to_string(g_settings.default_fudaset_index) + "\r\n";
    for (const Fudaset& set : g_fudaset_list)
        block += std::string("FUDASET = ") + (set.locked ? '1' : '0') + ":" + set.title + ":" + set.kimariji_text + "\r\n";
    block += std::string(CARD_SET_BLOCK_END) + "\r\n";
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
