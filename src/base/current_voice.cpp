#include "base/current_voice.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

// The ending of the prelude poem's lower-verse file, which every voice has.
static const char PRELUDE_ENDING[] = "_000_2.ogg";
static const size_t PRELUDE_ENDING_SIZE = sizeof PRELUDE_ENDING - 1;

std::vector<std::string> g_yomite_names;
int32_t g_current_yomite = 0;
std::string g_clip_prefix;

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

Voice current_voice() { return Voice{current_yomite_name(), g_clip_prefix}; }

std::string voice_clip_path_text(const Voice& voice, int32_t card, int kaminoku)
{
    char tail[32];
    snprintf(tail, sizeof tail, "_%03d_%d.ogg", (int)card, kaminoku ? 1 : 2);
    return std::string(g_app_paths.base_dir) + "\\" + '@' + voice.name + "\\" + voice.prefix + tail;
}

bool voice_clip_path(const Voice& voice, int32_t card, int kaminoku, char (&out)[PATH_SIZE])
{
    std::string text = voice_clip_path_text(voice, card, kaminoku);
    if (text.size() >= PATH_SIZE) {
        out[0] = 0;
        return false;
    }
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

std::string clip_path_text(int32_t card, int kaminoku) { return voice_clip_path_text(current_voice(), card, kaminoku); }

bool clip_path(int32_t card, int kaminoku, char (&out)[PATH_SIZE])
{
    return voice_clip_path(current_voice(), card, kaminoku, out);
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
