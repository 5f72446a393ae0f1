#include "app/voices.h"

#include "app/app_paths.h"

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

bool clip_path(int32_t card, int kaminoku, char (&out)[PATH_SIZE])
{
    return format_path(out, "%s\\%c%s\\%s_%03d_%d.ogg", g_app_paths.base_dir, '@', current_yomite_name(),
                       g_clip_prefix.c_str(), card, kaminoku ? 1 : 2);
}
