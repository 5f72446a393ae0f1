#include "cards/window_title.h"

#include <cstdio>
#include <string>

#include "base/main_window.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "platform/window.h"

// The last title shown and the countdown text in front of it.
static std::string g_title;
static std::string g_countdown;

// Sets the caption of the current title and countdown.
static void show_caption()
{
    std::string caption = g_countdown.empty() ? g_title : g_countdown + " " + g_title;
    set_window_text(main_window(), caption.c_str());
}

void update_title(int position)
{
    const char* title = "";
    if (g_active_set_index >= 0 && (size_t)g_active_set_index < g_fudaset_list.size())
        title = g_fudaset_list[(size_t)g_active_set_index].title.c_str();
    char text[1024];
    snprintf(text, sizeof text, "ひなれこた ( %d / %d ) %s", position, (int)g_in_set_count, title);
    g_title = text;
    show_caption();
    refresh_open_windows();
}

void set_title_countdown(const char* text)
{
    g_countdown = text ? text : "";
    show_caption();
}

void reset_window_title()
{
    g_title.clear();
    g_countdown.clear();
}
