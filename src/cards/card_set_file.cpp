// The card-set block of config.txt, between its two marker lines: the default set's index and
// one FUDASET line per set. Every line outside the block is kept as it is.
#include "cards/card_set_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window.h"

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

// A set's line as the program writes it, without its line end.
static std::string set_line(const Fudaset& set)
{
    return std::string("FUDASET = ") + (set.locked ? '1' : '0') + ":" + set.title + ":" + set.kimariji_text;
}

// Whether config.txt's reader would take the line, followed by a line end, as one character
// longer: it ends a line of COMPACT_LINE_MAX - 1 kept characters with whatever byte comes next,
// so the line feed would become the last character of the set's kimariji text. Only a line that
// ends the file reads back as it stands then. (The editor keeps the sets it stores below this
// length; a set typed into config.txt by hand can have it.)
static bool line_at_reader_limit(const std::string& line)
{
    size_t kept = 0;
    for (char c : line) {
        if (c == '\n') return false;  // read as two lines anyway, as it was read in
        if (c != ' ' && c != '\t' && c != '\r') kept++;
    }
    return kept == COMPACT_LINE_MAX - 1;
}

// Cuts the last whole character of the set's title (of its text when the title is empty).
static void cut_last_character(Fudaset& set)
{
    std::string& field = set.title.empty() ? set.kimariji_text : set.title;
    size_t last = 0;
    for (size_t at = 0; at < field.size(); at += sjis_lead_byte((unsigned char)field[at]) && at + 1 < field.size() ? 2 : 1)
        last = at;
    field.resize(last);
}

// The card-set block as the program writes it: the default set's index and one line per set.
// A last set whose line is at the reader's limit ends the file, without a line end and so without
// the block's end marker (a block without one runs to the end of the file). Any other set at the
// limit loses the last character of its title, as the editor cuts a set it stores, here and in
// the program's list alike, so that the file reads back exactly as the program holds it.
static std::string card_set_block()
{
    std::string block = std::string(CARD_SET_BLOCK_BEGIN) + "\r\n";
    block += "DEFAULT_FUDASET_INDEX = " + std::to_string(g_settings.default_fudaset_index) + "\r\n";
    for (size_t i = 0; i < g_fudaset_list.size(); i++) {
        Fudaset& set = g_fudaset_list[i];
        if (line_at_reader_limit(set_line(set))) {
            if (i + 1 == g_fudaset_list.size()) return block + set_line(set);
            cut_last_character(set);
        }
        block += set_line(set) + "\r\n";
    }
    block += std::string(CARD_SET_BLOCK_END) + "\r\n";
    return block;
}

void save_card_sets()
{
    // A read error half-way counts as a failed read: writing then would lose the unread lines.
    FILE* file = open_file(g_app_paths.config_path, "rb");
    std::string old_text;
    bool read = file && read_text_file(file, old_text);
    if (file) fclose(file);
    if (!read) {
        message_box(main_window(), "コンフィグファイル読み込みエラー", "エラー", BOX_OK);
        return;
    }
    std::string contents = lines_outside_block(old_text) + card_set_block();
    // The file is replaced in one step, so a failed rewrite leaves the old one whole.
    if (!write_user_file(g_app_paths.config_path, contents)) report_config_write_error();
}
