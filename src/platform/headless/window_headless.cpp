// The main window, its menu, the clock and the wave output for tests: every change is recorded
// in memory, nothing is shown or played.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/clock.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/reset.h"
#include "platform/headless/window.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// Stands in for the window system by keeping its state in file-level variables: one half of the
// functions is what the program calls to change or ask, the other, mostly prefixed headless_, lets
// a test prepare that state and read back what was recorded. Calls such as a refresh or a destroy
// are only appended to lists, while texts, rectangles and the menu are also kept as current state
// that later queries answer from. headless_reset brings everything back to a known start, so it
// belongs before each test. Only the window texts are guarded by a lock; the other state is not.
void headless_reset_boxes();
void headless_reset_system();
void headless_reset_controls();
void headless_record_effect(const std::string& effect);

static WindowHandle g_main_window;
// The thread that stands for the window's: the one that reset the layer last.
static std::thread::id g_window_thread = std::this_thread::get_id();
// The latest text of each window; the history beside it keeps every text set, in order, so passing
// states can be checked too.
static std::map<WindowHandle, std::string> g_window_texts;
static std::map<WindowHandle, std::vector<std::string>> g_window_text_history;
// Window texts are also set by the export worker.
static std::mutex g_texts_lock;
static std::vector<WindowHandle> g_refreshes;
static std::vector<WindowHandle> g_init_dialogs;
static std::vector<HeadlessMenuItem> g_menu;
static int g_menu_redraws;
static LocalTime g_local_time = {2026, 1, 1, 0, 0, 0, 0};
static std::map<WindowHandle, WindowRect> g_window_rects;
static std::map<WindowHandle, WindowPlacement> g_placements;
static std::vector<WindowRect> g_monitors;
static std::vector<WindowHandle> g_destroyed;
static std::vector<WindowHandle> g_fronts;

void headless_reset()
{
    headless_reset_boxes();
    g_main_window = nullptr;
    // The calling thread becomes the window's thread, so on_window_thread answers true for it and
    // false for a worker started later.
    g_window_thread = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> hold(g_texts_lock);
        g_window_texts.clear();
        g_window_text_history.clear();
    }
    headless_reset_controls();
    g_refreshes.clear();
    g_init_dialogs.clear();
    g_menu.clear();
    g_menu_redraws = 0;
    g_window_rects.clear();
    g_placements.clear();
    // One monitor with its origin at the top left, so rect_on_monitor has something to answer from
    // before a test sets its own list.
    g_monitors = {WindowRect{0, 0, 1920, 1080}};
    g_destroyed.clear();
    g_fronts.clear();
    headless_reset_system();
    g_local_time = {2026, 1, 1, 0, 0, 0, 0};
}

// The clock stands still: it gives the same time until a test sets another or the layer is reset.
LocalTime local_time() { return g_local_time; }
void headless_set_local_time(const LocalTime& time) { g_local_time = time; }

WindowHandle main_window() { return g_main_window; }
void set_main_window(WindowHandle window) { g_main_window = window; }
bool on_window_thread() { return std::this_thread::get_id() == g_window_thread; }

void set_window_text(WindowHandle window, const char* text)
{
    std::lock_guard<std::mutex> hold(g_texts_lock);
    g_window_texts[window] = text ? text : "";
    // Each call is recorded, even one that repeats the current text; a null text counts as an
    // empty one in both maps.
    g_window_text_history[window].push_back(g_window_texts[window]);
}

void set_item_text(WindowHandle window, int item, const char* text)
{
    HeadlessControl& control = headless_control(window, item);
    control.text = text ? text : "";
    control.text_exact = true;
    // Only changes to the main window's controls enter the effect record, as "text 12 Ready" for
    // item 12. The null test matters because g_main_window is null before it is set, and a null
    // window would otherwise match it.
    if (window && window == g_main_window) headless_record_effect("text " + std::to_string(item) + " " + control.text);
}
void send_refresh(WindowHandle window) { g_refreshes.push_back(window); }
void send_init_dialog(WindowHandle window) { g_init_dialogs.push_back(window); }

// Gives a copy made under the lock, so a worker may set new texts while the caller uses it.
// Looking up with find keeps a mere question from adding an entry.
std::string headless_window_text(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(g_texts_lock);
    auto it = g_window_texts.find(window);
    return it == g_window_texts.end() ? std::string() : it->second;
}

std::vector<std::string> headless_window_texts(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(g_texts_lock);
    auto it = g_window_text_history.find(window);
    return it == g_window_text_history.end() ? std::vector<std::string>() : it->second;
}

std::string headless_item_text(WindowHandle window, int item) { return headless_control(window, item).text; }

const std::vector<WindowHandle>& headless_refreshes() { return g_refreshes; }
const std::vector<WindowHandle>& headless_init_dialogs() { return g_init_dialogs; }

// The reference is to the live menu, so a test builds its menu by filling this list.
std::vector<HeadlessMenuItem>& headless_menu() { return g_menu; }
int headless_menu_redraws() { return g_menu_redraws; }

// The list holding the (non-separator, non-popup) item with the command, and its index there.
static bool find_item(std::vector<HeadlessMenuItem>& items, int command, std::vector<HeadlessMenuItem>** list,
                      size_t* index)
{
    // Searches depth first, in menu order, and stops at the first match. An entry with a non-empty
    // popup is only descended into; its own command is never compared. The two outputs are written
    // only on success.
    for (size_t i = 0; i < items.size(); i++) {
        if (!items[i].popup.empty()) {
            if (find_item(items[i].popup, command, list, index)) return true;
        } else if (!items[i].separator && items[i].command == command) {
            *list = &items;
            *index = i;
            return true;
        }
    }
    return false;
}

bool menu_item_checked(int command)
{
    std::vector<HeadlessMenuItem>* list;
    size_t i;
    // The && keeps list and i from being read when nothing was found, as they are unset then.
    return find_item(g_menu, command, &list, &i) && (*list)[i].checked;
}

bool menu_check_item(int command, bool checked)
{
    std::vector<HeadlessMenuItem>* list;
    size_t i;
    if (!find_item(g_menu, command, &list, &i)) return false;
    (*list)[i].checked = checked;
    return true;
}

bool menu_insert_before(int before, int command, const char* text, bool checked)
{
    std::vector<HeadlessMenuItem>* list;
    size_t i;
    if (!find_item(g_menu, before, &list, &i)) return false;
    HeadlessMenuItem item;
    if (text) {
        item.command = command;
        item.text = text;
        item.checked = checked;
    } else {
        // A separator keeps the default command, text and check mark; the command and checked
        // arguments are ignored.
        item.separator = true;
    }
    // The found item moves down one place, so repeated inserts before the same command appear in
    // the order of the calls.
    list->insert(list->begin() + (long)i, item);
    return true;
}

bool menu_delete_item(int command)
{
    std::vector<HeadlessMenuItem>* list;
    size_t i;
    if (!find_item(g_menu, command, &list, &i)) return false;
    list->erase(list->begin() + (long)i);
    return true;
}

bool menu_delete_item_above(int command)
{
    std::vector<HeadlessMenuItem>* list;
    size_t i;
    // The first item of a popup has nothing above it; without the test, i - 1 would wrap around.
    // With the command at index 2, the entry at index 1 goes, be it an item, a separator or a
    // whole popup.
    if (!find_item(g_menu, command, &list, &i) || i == 0) return false;
    list->erase(list->begin() + (long)(i - 1));
    return true;
}

bool menu_enable_item(int command, bool enabled)
{
    std::vector<HeadlessMenuItem>* list;
    size_t i;
    if (!find_item(g_menu, command, &list, &i)) return false;
    (*list)[i].grayed = !enabled;
    return true;
}

void menu_redraw()
{
    g_menu_redraws++;
    headless_record_effect("menu redraw");
}

// A window without a recorded rectangle gets an all-zero one, which is also stored.
WindowRect window_rect(WindowHandle window) { return g_window_rects[window]; }

void move_window(WindowHandle window, int left, int top)
{
    WindowRect& rect = g_window_rects[window];
    // The new rectangle is built in full from the old edges before it is assigned, so the size
    // survives: {10, 20, 110, 70} moved to 0, 0 becomes {0, 0, 100, 50}.
    rect = {left, top, left + rect.right - rect.left, top + rect.bottom - rect.top};
}

// Only notes the request; the window's texts, rectangle and placement stay readable until the
// reset.
void destroy_window(WindowHandle window) { g_destroyed.push_back(window); }
void bring_to_front(WindowHandle window) { g_fronts.push_back(window); }

void headless_set_window_rect(WindowHandle window, const WindowRect& rect) { g_window_rects[window] = rect; }

bool headless_window_destroyed(WindowHandle window)
{
    for (WindowHandle destroyed : g_destroyed)
        if (destroyed == window) return true;
    return false;
}

const std::vector<WindowHandle>& headless_fronts() { return g_fronts; }

WindowPlacement window_placement(WindowHandle window) { return g_placements[window]; }
// Replaces the normal rectangle alone; the rest of a placement set earlier is kept.
void set_window_placement(WindowHandle window, const WindowRect& normal) { g_placements[window].normal = normal; }
void headless_set_window_placement(WindowHandle window, const WindowPlacement& placement) { g_placements[window] = placement; }
void headless_set_monitors(const std::vector<WindowRect>& monitors) { g_monitors = monitors; }

// Right and bottom edges are exclusive: on a monitor from 0 to 1920, a rectangle starting at 1919
// still touches it, one starting at 1920 does not. With an empty monitor list the answer is false.
bool rect_on_monitor(const WindowRect& rect)
{
    // As the system answers: the rectangle and a monitor share at least one pixel.
    for (const WindowRect& m : g_monitors)
        if (rect.left < m.right && m.left < rect.right && rect.top < m.bottom && m.top < rect.bottom) return true;
    return false;
}
