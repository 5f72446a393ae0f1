#include "cards/window_title.h"

#include <cstdio>

#include "base/main_window.h"
#include "base/title_countdown.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"

void update_title(int position)
{
    const char* title = "";
    if (g_active_set_index >= 0 && (size_t)g_active_set_index < g_fudaset_list.size())
        title = g_fudaset_list[(size_t)g_active_set_index].title.c_str();
    char text[1024];
    snprintf(text, sizeof text, "ひなれこた ( %d / %d ) %s", position, (int)g_in_set_count, title);
    // A countdown running (the memorisation time) keeps its text in front of the title.
    show_main_title(text);
    for (WindowHandle window : g_adjustment_windows)
        if (window) send_refresh(window);
}
