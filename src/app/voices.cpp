#include "app/voices.h"

std::vector<std::string> g_yomite_names;
int32_t g_current_yomite = 0;

const char* current_yomite_name()
{
    if (g_current_yomite < 0 || (size_t)g_current_yomite >= g_yomite_names.size()) return "";
    return g_yomite_names[(size_t)g_current_yomite].c_str();
}
