#include "app/voices.h"

#include <cstdio>
#include <cstring>

#include "app/app_paths.h"
#include "app/fatal_error.h"
#include "app/main_window.h"
#include "platform/platform.h"
#include "settings/adjustments.h"
#include "settings/settings.h"

std::vector<std::string> g_yomite_names;
int32_t g_current_yomite = 0;
std::string g_clip_prefix;

// The ending of the prelude poem's lower-verse file, which every voice has.
static const char PRELUDE_ENDING[] = "_000_2.ogg";
static const size_t PRELUDE_ENDING_SIZE = sizeof PRELUDE_ENDING - 1;

void reset_voices()
{
    g_yomite_names.clear();
    g_current_yomite = 0;
    g_clip_prefix.clear();
}

const char* current_yomite_name()
{
    if (g_current_yomite < 0 || (size_t)g_current_yomite >= g_yomite_names.size()) return "";
    return g_yomite_names[(size_t)g_current_yomite].c_str();
}

std::string clip_path_text(int32_t card, int kaminoku)
{
    char tail[32];
    snprintf(tail, sizeof tail, "_%03d_%d.ogg", (int)card, kaminoku ? 1 : 2);
    return std::string(g_app_paths.base_dir) + "\\" + '@' + current_yomite_name() + "\\" + g_clip_prefix + tail;
}

bool clip_path(int32_t card, int kaminoku, char (&out)[PATH_SIZE])
{
    std::string text = clip_path_text(card, kaminoku);
    if (text.size() >= PATH_SIZE) {
        out[0] = 0;
        return false;
    }
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

void scan_yomite_folders()
{
    g_yomite_names.clear();
    g_current_yomite = -1;
    std::vector<FolderEntry> entries;
    list_folder(g_app_paths.base_dir, &entries);
    for (const FolderEntry& entry : entries) {
        // A folder whose name the program cannot write exactly could not be opened as a voice.
        if (!entry.is_folder || !entry.exact || entry.name.empty() || entry.name[0] != '@') continue;
        // Voices beyond the last command could not be chosen, and their ids would run into the
        // card-set commands.
        if (g_yomite_names.size() >= (size_t)MAX_VOICES) continue;
        std::string name = entry.name.substr(1);
        int32_t index = (int32_t)g_yomite_names.size();
        // The configured voice, matched byte for byte; the first folder of that name wins.
        bool chosen = g_current_yomite == -1 && g_settings.default_yomite[0] && name == g_settings.default_yomite;
        if (chosen) g_current_yomite = index;
        g_yomite_names.push_back(name);
        // Each item goes just above "チェック(&C)", so the items keep the order they were found in.
        menu_insert_before(COMMAND_CHECK_VOICES, COMMAND_FIRST_VOICE + index, name.c_str(), chosen);
    }
    menu_insert_before(COMMAND_CHECK_VOICES, 0, nullptr, false);
    if (g_current_yomite == -1) {
        g_current_yomite = 0;
        menu_check_item(COMMAND_FIRST_VOICE, true);
    }
    if (g_yomite_names.empty()) fatal_error("エラー:読みデータが入ったフォルダが見つかりません", nullptr);
}

// Whether offset starts a character of the Shift-JIS text (and is not the trail byte of one).
static bool starts_character(const std::string& text, size_t offset)
{
    size_t i = 0;
    while (i < offset) i += sjis_lead_byte((unsigned char)text[i]) && i + 1 < text.size() ? 2 : 1;
    return i == offset;
}

// Whether the name ends in the prelude ending in any letter case, as the system's search
// compares the characters (a trail byte that looks like "_" does not start the ending).
static bool ends_like_prelude(const std::string& name)
{
    if (name.size() < PRELUDE_ENDING_SIZE) return false;
    size_t start = name.size() - PRELUDE_ENDING_SIZE;
    for (size_t i = 0; i < PRELUDE_ENDING_SIZE; i++) {
        char c = name[start + i];
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (c != PRELUDE_ENDING[i]) return false;
    }
    return starts_character(name, start);
}

// The offset of the first exact prelude ending in the name that starts a character, or npos.
static size_t find_prelude_ending(const std::string& name)
{
    for (size_t i = 0; i + PRELUDE_ENDING_SIZE <= name.size();) {
        if (name.compare(i, PRELUDE_ENDING_SIZE, PRELUDE_ENDING) == 0) return i;
        i += sjis_lead_byte((unsigned char)name[i]) && i + 1 < name.size() ? 2 : 1;
    }
    return std::string::npos;
}

static const char PATH_TOO_LONG_TEXT[] = "エラー:[%s]のパスが長すぎます";

PreludeSearch find_clip_prefix(const char* voice, std::string* prefix)
{
    char folder[PATH_SIZE];
    std::vector<FolderEntry> entries;
    if (!format_path(folder, "%s\\%c%s", g_app_paths.base_dir, '@', voice) || !list_folder(folder, &entries))
        return PRELUDE_MISSING;
    // The first entry the search would give, file or folder alike.
    for (const FolderEntry& entry : entries) {
        if (!entry.exact || !ends_like_prelude(entry.name)) continue;
        size_t ending = find_prelude_ending(entry.name);
        if (ending == std::string::npos) return PRELUDE_NOT_EXACT;
        *prefix = entry.name.substr(0, ending);
        return PRELUDE_FOUND;
    }
    return PRELUDE_MISSING;
}

void select_voice()
{
    const char* name = current_yomite_name();
    // A voice whose folder or files the path buffers cannot hold can never be read: said so
    // plainly, with the whole path, rather than as a missing file.
    char folder[PATH_SIZE];
    if (!format_path(folder, "%s\\%c%s", g_app_paths.base_dir, '@', name))
        fatal_error(PATH_TOO_LONG_TEXT, (std::string(g_app_paths.base_dir) + "\\@" + name).c_str());
    std::string prefix;
    PreludeSearch search = find_clip_prefix(name, &prefix);
    if (search == PRELUDE_MISSING) fatal_error("エラー => [@%s\\*_000_2.ogg]が見つかりません", name);
    if (search == PRELUDE_NOT_EXACT) fatal_error("エラー : <@%s\\*_000_2.ogg>が見つかりません", name);
    g_clip_prefix = prefix;

    // The prelude's lower verse, then both halves of every card; the prelude's upper verse is
    // optional.
    for (int32_t card = 0; card <= 100; card++) {
        for (int kaminoku = card == 0 ? 0 : 1; kaminoku >= 0; kaminoku--) {
            char path[PATH_SIZE];
            if (clip_path(card, kaminoku, path) && path_exists(path)) continue;
            if (!clip_path(card, kaminoku, path)) fatal_error(PATH_TOO_LONG_TEXT, clip_path_text(card, kaminoku).c_str());
            fatal_error("エラー:[%s]が見つかりません", path);
        }
    }
}

void choose_voice_command(int command)
{
    if (command < COMMAND_FIRST_VOICE || command >= COMMAND_FIRST_VOICE + (int)g_yomite_names.size()) return;
    g_current_yomite = command - COMMAND_FIRST_VOICE;
    check_menu_radio(COMMAND_FIRST_VOICE, command);
    select_voice();
    // Unsaved edits of the old voice's tables are dropped.
    load_all_adjustments();
    // The open windows show the new voice's tables: volume, pitch, speed.
    for (WindowHandle window : g_adjustment_windows)
        if (window) send_init_dialog(window);
}
