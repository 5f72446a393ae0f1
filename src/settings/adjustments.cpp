// The volume, pitch and speed corrections of the current voice, one value per card and verse
// half, in small text files of the voice's folder: one "card_half = value" line per value that
// differs from the default.
#include "settings/adjustments.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "platform/files.h"

const char* const ADJUSTMENT_FILE_NAMES[ADJUSTMENT_KINDS] = {"replaygain.txt", "pitch.txt", "speed.txt"};
AdjustmentTable g_working_tables[ADJUSTMENT_KINDS];
AdjustmentTable g_saved_copies[ADJUSTMENT_KINDS];

// The path of the current voice's file of that name; false when it does not fit a path buffer.
static bool adjustment_path(char (&path)[PATH_SIZE], const char* voice, const char* file_name)
{
    return format_path(path, "%s\\%c%s\\%s", g_app_paths.base_dir, '@', voice, file_name);
}

// Reads one entry of the form card "_" half "=" value from a line with its blanks removed; text
// after the value is ignored. False unless all three numbers are there (a value that is not a
// finite number does not count).
static bool parse_entry(const char* line, int32_t& card, int32_t& half, double& value)
{
    const char* end;
    card = parse_lenient_int(line, &end);
    if (end == line || *end != '_') return false;
    const char* p = end + 1;
    half = parse_lenient_int(p, &end);
    if (end == p || *end != '=') return false;
    p = end + 1;
    value = parse_lenient_real(p, &end);
    return end != p;
}

void load_adjustments(const char* file_name, AdjustmentTable& table, double default_value)
{
    load_voice_adjustments(current_yomite_name(), file_name, table, default_value);
}

void load_voice_adjustments(const char* voice, const char* file_name, AdjustmentTable& table, double default_value)
{
    table.assign(ADJUSTMENT_ROWS, {default_value, default_value});
    char path[PATH_SIZE];
    if (!adjustment_path(path, voice, file_name)) return;
    FILE* file = open_file(path, "rb");
    if (!file) return;
    std::string line;
    while (read_compact_line(file, line)) {
        int32_t card, half;
        double value;
        if (!parse_entry(line.c_str(), card, half, value)) continue;
        if (card < 0 || card >= ADJUSTMENT_ROWS || half < 1 || half > 2) continue;
        table[size_t(card)][size_t(half - 1)] = value;
    }
    fclose(file);
}

bool save_adjustments(const char* file_name, const AdjustmentTable& table, double default_value)
{
    char path[PATH_SIZE];
    if (!adjustment_path(path, current_yomite_name(), file_name)) return false;
    std::string text;
    for (size_t card = 0; card < table.size() && card < ADJUSTMENT_ROWS; card++) {
        for (int half = 1; half <= 2; half++) {
            double value = table[card][size_t(half - 1)];
            // Written unless equal to the default: a NaN is never equal, -0.0 equals 0.0.
            if (value == default_value) continue;
            // Wide enough for the longest "%7.3f" of a double (309 digits before the point).
            char entry[400];
            snprintf(entry, sizeof entry, "%03d_%d = %7.3f\r\n", int(card), half, value);
            text += entry;
        }
    }
    return write_user_file(path, text);
}

void load_all_adjustments()
{
    for (int kind = 0; kind < ADJUSTMENT_KINDS; kind++)
        load_adjustments(ADJUSTMENT_FILE_NAMES[kind], g_working_tables[kind], 0.0);
}
