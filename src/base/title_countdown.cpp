#include "base/title_countdown.h"

#include <mutex>
#include <string>

#include "platform/platform.h"

// The last title and the countdown text. An export's worker shows titles (it restarts the reading
// for every game) while the countdown ticks on the window's thread, hence the lock.
static std::mutex g_lock;
static std::string g_title;
static std::string g_countdown;

// The caption of the current title and countdown.
static std::string caption_locked()
{
    if (g_countdown.empty()) return g_title;
    return g_countdown + " " + g_title;
}

// Shows the caption of the current title and countdown; called with the lock held, so that a
// caption composed earlier can never be shown after one composed later. Only the window's thread
// sets it: on Windows a caption set from another thread waits for the window's thread, which may
// itself be waiting for the lock. Another thread asks the window's thread to show the caption
// instead, which it then composes afresh (show_main_title_again).
static void show_locked()
{
    if (on_window_thread())
        set_window_text(main_window(), caption_locked().c_str());
    else if (main_window())
        post_refresh(main_window());
}

void show_main_title(const char* title)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_title = title ? title : "";
    show_locked();
}

void set_title_countdown(const char* text)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_countdown = text ? text : "";
    show_locked();
}

void show_main_title_again()
{
    std::lock_guard<std::mutex> hold(g_lock);
    show_locked();
}
