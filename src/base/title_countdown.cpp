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

// Sets the caption outside the lock: on Windows a caption set from the worker waits for the
// window's thread, which may itself be waiting for the lock.
static void show(const std::string& caption) { set_window_text(main_window(), caption.c_str()); }

void show_main_title(const char* title)
{
    std::string caption;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_title = title ? title : "";
        caption = caption_locked();
    }
    show(caption);
}

void set_title_countdown(const char* text)
{
    std::string caption;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_countdown = text ? text : "";
        caption = caption_locked();
    }
    show(caption);
}
