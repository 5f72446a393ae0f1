#include "base/user_file.h"

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window.h"

std::string user_file_temporary_path(const char* path)
{
    // Shift-JIS is read forwards only: a byte 0x5C may be the second half of "ソ" or "表", so
    // the name's last character is found by walking whole characters from the start.
    std::string temp = path ? path : "";
    size_t last_char = std::string::npos;
    for (size_t i = 0; i < temp.size();) {
        unsigned char c = (unsigned char)temp[i];
        size_t width = sjis_lead_byte(c) && i + 1 < temp.size() ? 2 : 1;
        last_char = width == 1 && (c == '\\' || c == '/') ? std::string::npos : i;
        i += width;
    }
    if (last_char == std::string::npos) return "";
    // One byte in place of one or two: no measure of the length can grow, and the result is
    // still whole characters.
    char mark = temp[last_char] == '~' ? '_' : '~';
    temp.replace(last_char, std::string::npos, 1, mark);
    return temp;
}

void report_config_write_error() { message_box(main_window(), "コンフィグファイル書き込みエラー", "エラー", BOX_OK); }

// True when a refused rename may succeed a moment later: another program (a virus scanner, a
// cloud drive's sync) holds the target open and lets go of it soon.
static bool worth_retrying(FileRefusal refusal) { return refusal == FILE_IN_USE || refusal == FILE_DENIED; }

// Renames the new file over the target, trying again while the target is held, for at most
// SAVE_RETRY_WAITS waits of SAVE_RETRY_WAIT_MS.
static bool replace_held_file(const char* temp, const char* path)
{
    for (int waits = 0;; waits++) {
        FileRefusal refusal = FILE_REFUSED;
        if (replace_file(temp, path, &refusal)) return true;
        if (!worth_retrying(refusal) || waits == SAVE_RETRY_WAITS) return false;
        wait_for_file(SAVE_RETRY_WAIT_MS);
    }
}

bool write_user_file(const char* path, const std::string& bytes)
{
    std::string temp = user_file_temporary_path(path);
    if (temp.empty()) return false;
    // "wb" truncates a new file left by a save that was killed, so it never blocks this one.
    FILE* file = open_file(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = sync_file(file) && ok;
    ok = fclose(file) == 0 && ok;
    if (ok) ok = replace_held_file(temp.c_str(), path);
    if (!ok) delete_file(temp.c_str());
    return ok;
}

int read_text_char(FILE* file)
{
    int c = getc(file);
    if (c != '\r') return c;
    int next = getc(file);
    if (next == '\n') return '\n';
    if (next != EOF) ungetc(next, file);
    return c;
}

// Takes one character (as text mode reads it) into the compact line being read; true when the
// line is complete with it.
static bool compact_line_takes(std::string& line, int c)
{
    // A line that has reached its limit takes one more character, whatever it is, and ends.
    if (line.size() == COMPACT_LINE_MAX - 1) {
        line += char(c);
        return true;
    }
    if (c == '\t' || c == '\r' || c == ' ') return false;
    if (c == '\n') return true;
    line += char(c);
    return false;
}

bool read_compact_line(FILE* file, std::string& line)
{
    line.clear();
    for (;;) {
        int c = read_text_char(file);
        if (c == EOF) return !line.empty();
        if (compact_line_takes(line, c)) return true;
    }
}

bool next_compact_line(const std::string& bytes, size_t* pos, std::string& line)
{
    line.clear();
    while (*pos < bytes.size()) {
        // CR LF is one line feed, as read_text_char gives it.
        int c = (unsigned char)bytes[*pos];
        bool pair = c == '\r' && *pos + 1 < bytes.size() && bytes[*pos + 1] == '\n';
        *pos += pair ? 2 : 1;
        if (compact_line_takes(line, pair ? '\n' : c)) return true;
    }
    return !line.empty();
}

bool read_text_file(FILE* file, std::string& text)
{
    text.clear();
    int c;
    while ((c = read_text_char(file)) != EOF) text += char(c);
    return !ferror(file);
}
