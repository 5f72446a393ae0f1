// Rewrites a UTF-8 C++ source for a compiler that cannot convert literals to code page 932:
// every non-ASCII character and universal character name inside a narrow string or character
// literal becomes the octal escapes of its CP932 bytes, as GCC's -fexec-charset=CP932 would
// store them. Everything else is copied byte for byte, so line numbers stay the same.
//
// The conversion is glibc's iconv "CP932", the converter GCC itself uses. Octal escapes are
// always three digits, so a digit that follows one is never taken into it. Wide and Unicode
// literals (L, u, U, u8) and comments are left alone. A character with no CP932 form, or a
// narrow raw literal holding one, stops the tool with an error, as it stops GCC.
//
// Usage: escape_literals INPUT OUTPUT
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Reports an error at a line of the input and ends the tool.
[[noreturn]] static void fail(const char* path, const std::string& text, size_t at, const char* what)
{
    size_t line = 1;
    for (size_t i = 0; i < at && i < text.size(); i++)
        if (text[i] == '\n') line++;
    fprintf(stderr, "%s:%zu: %s\n", path, line, what);
    exit(1);
}

// The UTF-8 bytes of a code point.
static std::string utf8_of(unsigned long cp)
{
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

// CP932 bytes of UTF-8 text; false when a character has no CP932 form.
static bool to_cp932(const std::string& utf8, std::string& out)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == (iconv_t)-1) return false;
    out.assign(utf8.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(utf8.data());
    size_t src_left = utf8.size();
    char* dst = &out[0];
    size_t dst_left = out.size();
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    bool ok = r != (size_t)-1 && src_left == 0 && iconv(cd, nullptr, nullptr, &dst, &dst_left) != (size_t)-1;
    out.resize(out.size() - dst_left);
    iconv_close(cd);
    return ok;
}

// Appends bytes as three-digit octal escapes.
static void append_octal(std::string& out, const std::string& bytes)
{
    for (unsigned char b : bytes) {
        char esc[5];
        snprintf(esc, sizeof esc, "\\%03o", b);
        out += esc;
    }
}

static bool is_ident_start(char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_ident_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
static bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Rewrites the narrow literal that opens with the quote at text[i]; returns the index after it.
// An unterminated literal (a lone apostrophe in a directive) is copied as the single quote.
static size_t narrow_literal(const char* path, const std::string& text, size_t i, std::string& out)
{
    const char quote = text[i];
    size_t end = i + 1;
    while (end < text.size() && text[end] != quote && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
    if (end >= text.size() || text[end] != quote) {
        out += quote;
        return i + 1;
    }
    out += quote;
    size_t p = i + 1;
    while (p < end) {
        unsigned char c = (unsigned char)text[p];
        if (c >= 0x80) {
            // A run of non-ASCII bytes: whole UTF-8 characters, converted together.
            size_t run = p;
            while (run < end && (unsigned char)text[run] >= 0x80) run++;
            std::string bytes;
            if (!to_cp932(text.substr(p, run - p), bytes)) fail(path, text, p, "character without a CP932 form");
            append_octal(out, bytes);
            p = run;
        } else if (c == '\\' && p + 1 < end && (text[p + 1] == 'u' || text[p + 1] == 'U')) {
            // A universal character name is converted to the execution character set too.
            size_t digits = text[p + 1] == 'u' ? 4 : 8;
            if (p + 2 + digits > end) fail(path, text, p, "short universal character name");
            for (size_t k = 0; k < digits; k++)
                if (!is_hex(text[p + 2 + k])) fail(path, text, p, "bad universal character name");
            unsigned long cp = strtoul(text.substr(p + 2, digits).c_str(), nullptr, 16);
            std::string bytes;
            if (!to_cp932(utf8_of(cp), bytes)) fail(path, text, p, "character without a CP932 form");
            append_octal(out, bytes);
            p += 2 + digits;
        } else if (c == '\\' && p + 1 < end) {
            out.append(text, p, 2);  // any other escape stays as it is
            p += 2;
        } else {
            out += char(c);
            p++;
        }
    }
    out += quote;
    return end + 1;
}

// Copies a raw string literal whose opening quote is at text[i]; returns the index after it.
static size_t raw_literal(const char* path, const std::string& text, size_t i, bool narrow, std::string& out)
{
    size_t open = text.find('(', i);
    if (open == std::string::npos) fail(path, text, i, "raw literal without '('");
    std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
    size_t end = text.find(close, open);
    if (end == std::string::npos) fail(path, text, i, "unterminated raw literal");
    end += close.size();
    for (size_t k = i; k < end && narrow; k++)
        if ((unsigned char)text[k] >= 0x80) fail(path, text, k, "non-ASCII text in a narrow raw literal");
    out.append(text, i, end - i);
    return end;
}

// The whole rewrite of one source text.
static std::string rewrite(const char* path, const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // A line comment, with its backslash continuations.
            size_t end = i;
            while (end < text.size() && !(text[end] == '\n' && text[end - 1] != '\\')) end++;
            out.append(text, i, end - i);
            i = end;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            out.append(text, i, end - i);
            i = end;
        } else if (is_ident_start(c)) {
            size_t end = i;
            while (end < text.size() && is_ident_char(text[end])) end++;
            std::string word = text.substr(i, end - i);
            out += word;
            i = end;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                bool raw = !word.empty() && word.back() == 'R' && text[i] == '"';
                std::string prefix = raw ? word.substr(0, word.size() - 1) : word;
                bool encoding = prefix == "L" || prefix == "u" || prefix == "U" || prefix == "u8";
                if (raw && (prefix.empty() || encoding)) {
                    i = raw_literal(path, text, i, prefix.empty(), out);
                } else if (encoding) {
                    // Wide and Unicode literals do not use the narrow execution character set.
                    size_t end2 = i + 1;
                    while (end2 < text.size() && text[end2] != text[i] && text[end2] != '\n')
                        end2 += text[end2] == '\\' ? 2 : 1;
                    end2 = end2 < text.size() ? end2 + 1 : end2;
                    out.append(text, i, end2 - i);
                    i = end2;
                }
                // Any other word (a keyword such as return) is followed by an ordinary literal.
            }
        } else if ((c >= '0' && c <= '9') || (c == '.' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')) {
            // A number, whose digit separators are apostrophes that open no literal.
            size_t end = i + 1;
            while (end < text.size()) {
                char d = text[end];
                if (is_ident_char(d) || d == '.') end++;
                else if ((d == '+' || d == '-') && strchr("eEpP", text[end - 1])) end++;
                else if (d == '\'' && end + 1 < text.size() && is_ident_char(text[end + 1])) end++;
                else break;
            }
            out.append(text, i, end - i);
            i = end;
        } else if (c == '"' || c == '\'') {
            i = narrow_literal(path, text, i, out);
        } else {
            out += c;
            i++;
        }
    }
    return out;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: escape_literals INPUT OUTPUT\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 1;
    }
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    fclose(in);

    std::string result = rewrite(argv[1], text);
    // Written beside the output and renamed, so that an interrupted build leaves no half file.
    std::string temp = std::string(argv[2]) + ".tmp";
    FILE* out = fopen(temp.c_str(), "wb");
    if (!out || fwrite(result.data(), 1, result.size(), out) != result.size() || fclose(out) != 0 ||
        rename(temp.c_str(), argv[2]) != 0) {
        perror(argv[2]);
        return 1;
    }
    return 0;
}
