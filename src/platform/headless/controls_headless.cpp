// The controls of dialog windows, the folder browser and the wave output's capabilities for
// tests: every change is kept in memory, answers come from what the test queued.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/folder_browser.h"
#include "platform/headless/controls.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/wave_device.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// Keeps one in-memory record per pair of window and item, and nearly every control call, whether
// from the program or from a test, finds its record through headless_control and reads or changes
// it there. Dialog results, folder browser answers and wave output capabilities live in separate
// globals that a test fills before the program asks, or inspects afterwards. Posted refreshes are
// the one part guarded by a mutex; the rest expects calls from one thread at a time.
// headless_reset_controls puts all of it back to the starting values between tests.
static std::map<std::pair<WindowHandle, int>, HeadlessControl> g_controls;
static std::map<WindowHandle, int> g_ended;
// Guards g_posted alone, so a refresh may be posted from one thread while another takes the queue.
static std::mutex g_posted_lock;
static std::vector<WindowHandle> g_posted;
static std::deque<std::pair<FolderChoice, std::string>> g_folders;
static std::vector<HeadlessBrowse> g_browses;
static int g_wave_count = 1;
static bool g_wave_caps_ok = true;
static WaveOutputCaps g_wave_caps;

// Called by headless_reset. The three wave values must match their initialisers above, or a test
// would see different defaults depending on whether it ran first. Clearing g_controls also
// destroys the records, so a reference obtained from headless_control must not be kept across a
// reset.
void headless_reset_controls()
{
    g_controls.clear();
    g_ended.clear();
    {
        std::lock_guard<std::mutex> hold(g_posted_lock);
        g_posted.clear();
    }
    g_folders.clear();
    g_browses.clear();
    g_wave_count = 1;
    g_wave_caps_ok = true;
    g_wave_caps = WaveOutputCaps();
}

// The map's operator[] creates a default record for a pair not seen before, so even a pure query
// such as list_count adds an entry. References stay valid while other controls are added, because
// std::map does not move its elements.
HeadlessControl& headless_control(WindowHandle window, int item) { return g_controls[{window, item}]; }

// Leaves the shown counter alone, which lets a test tell its own typing from a text the program
// put there with show_edit_text.
void headless_type(WindowHandle window, int item, const std::string& text, bool exact)
{
    HeadlessControl& control = headless_control(window, item);
    control.text = text;
    control.text_exact = exact;
}

bool headless_dialog_ended(WindowHandle window, int* result)
{
    auto it = g_ended.find(window);
    if (it == g_ended.end()) return false;
    // The result is optional: a caller that just wants to know whether the dialog ended may pass
    // null. When the dialog has not ended, *result is left untouched.
    if (result) *result = it->second;
    return true;
}

std::vector<WindowHandle> headless_take_posted_refreshes()
{
    std::lock_guard<std::mutex> hold(g_posted_lock);
    std::vector<WindowHandle> taken;
    // Swapping under the lock hands over the whole queue in one step, so a refresh posted
    // meanwhile lands either in this result or in the next one, never in neither.
    taken.swap(g_posted);
    return taken;
}

void headless_queue_folder(FolderChoice choice, const std::string& folder) { g_folders.push_back({choice, folder}); }
const std::vector<HeadlessBrowse>& headless_browses() { return g_browses; }

void headless_set_wave_caps(int count, bool ok, const WaveOutputCaps& caps)
{
    g_wave_count = count;
    g_wave_caps_ok = ok;
    g_wave_caps = caps;
}

bool item_text(WindowHandle window, int item, std::string* text)
{
    const HeadlessControl& control = headless_control(window, item);
    *text = control.text;
    // The text is copied out in both cases; the return value says whether it stands for exactly
    // what was typed.
    return control.text_exact;
}

void show_edit_text(WindowHandle window, int item, const char* text)
{
    HeadlessControl& control = headless_control(window, item);
    control.text = text ? text : "";
    control.text_exact = true;
    // Counts calls, not changes: showing the same text twice adds two. set_item_text does not
    // touch this counter.
    control.shown++;
}

void enable_item(WindowHandle window, int item, bool enabled) { headless_control(window, item).enabled = enabled; }
bool item_checked(WindowHandle window, int item) { return headless_control(window, item).checked; }
void check_item(WindowHandle window, int item, bool checked) { headless_control(window, item).checked = checked; }

// Returns the index where the item ended up, which in a sorted control can differ from the end of
// the list. Callers need that index for list_set_data.
int list_add(WindowHandle window, int item, const char* text)
{
    HeadlessControl& control = headless_control(window, item);
    HeadlessListItem added;
    added.text = text ? text : "";
    size_t index = control.items.size();
    if (control.sorted) {
        // Byte order of the texts; an equal text goes after those already there.
        index = (size_t)(std::upper_bound(control.items.begin(), control.items.end(), added,
                                          [](const HeadlessListItem& a, const HeadlessListItem& b) {
                                              return a.text < b.text;
                                          }) -
                         control.items.begin());
    }
    control.items.insert(control.items.begin() + (long)index, added);
    // Keeps the same item selected when the new one lands at or before it: selection 2 with an
    // insert at 1 becomes 3. No selection is -1, which is below any index and so stays -1.
    if (control.selection >= (int)index) control.selection++;
    return (int)index;
}

void list_set_data(WindowHandle window, int item, int index, intptr_t data)
{
    HeadlessControl& control = headless_control(window, item);
    if (index >= 0 && (size_t)index < control.items.size()) control.items[(size_t)index].data = data;
}

intptr_t list_data(WindowHandle window, int item, int index)
{
    const HeadlessControl& control = headless_control(window, item);
    // Zero is also the data of an item that was never given any, so the result alone does not tell
    // a bad index from an unset value.
    if (index < 0 || (size_t)index >= control.items.size()) return 0;
    return control.items[(size_t)index].data;
}

int list_count(WindowHandle window, int item) { return (int)headless_control(window, item).items.size(); }

std::string list_text(WindowHandle window, int item, int index)
{
    const HeadlessControl& control = headless_control(window, item);
    if (index < 0 || (size_t)index >= control.items.size()) return "";
    return control.items[(size_t)index].text;
}

int list_selection(WindowHandle window, int item) { return headless_control(window, item).selection; }

void list_select(WindowHandle window, int item, int index)
{
    HeadlessControl& control = headless_control(window, item);
    // An index outside the list, including any index into an empty one, clears the selection
    // instead of keeping the old one.
    control.selection = index >= 0 && (size_t)index < control.items.size() ? index : -1;
}

void list_clear(WindowHandle window, int item)
{
    HeadlessControl& control = headless_control(window, item);
    control.items.clear();
    // Must go with the items, or the selection would point into an empty list.
    control.selection = -1;
}

// Places the item exactly where asked and does not look at the sorted flag, unlike list_add. A
// negative index appends, an index equal to the count also appends, and a larger one changes
// nothing and returns -1.
int list_insert(WindowHandle window, int item, int index, const char* text)
{
    HeadlessControl& control = headless_control(window, item);
    if (index < 0) index = (int)control.items.size();
    if ((size_t)index > control.items.size()) return -1;
    HeadlessListItem added;
    added.text = text ? text : "";
    control.items.insert(control.items.begin() + index, added);
    if (control.selection >= index) control.selection++;
    return index;
}

void list_delete(WindowHandle window, int item, int index)
{
    HeadlessControl& control = headless_control(window, item);
    if (index < 0 || (size_t)index >= control.items.size()) return;
    control.items.erase(control.items.begin() + index);
    // As a list box does: deleting the selected item leaves none, later items move up.
    if (control.selection == index) control.selection = -1;
    else if (control.selection > index) control.selection--;
}

void set_item_read_only(WindowHandle window, int item, bool read_only)
{
    headless_control(window, item).read_only = read_only;
}

void progress_set_range(WindowHandle window, int item, int minimum, int maximum)
{
    HeadlessControl& control = headless_control(window, item);
    control.progress_min = minimum;
    control.progress_max = maximum;
    control.progress_position = std::clamp(control.progress_position, minimum, maximum);
}

void progress_set_position(WindowHandle window, int item, int position)
{
    HeadlessControl& control = headless_control(window, item);
    control.progress_position = std::clamp(position, control.progress_min, control.progress_max);
}

// Narrowing the range pulls the position inside it: position 80 with a new range of 0 to 50
// becomes 50. std::clamp requires minimum not to exceed maximum. The dragged thumb then snaps to
// the position, dropping any drag under way.
void scroll_set_range(WindowHandle window, int item, int minimum, int maximum)
{
    HeadlessControl& control = headless_control(window, item);
    control.scroll_min = minimum;
    control.scroll_max = maximum;
    control.scroll_position = std::clamp(control.scroll_position, minimum, maximum);
    control.scroll_track = control.scroll_position;
}

void scroll_range(WindowHandle window, int item, int* minimum, int* maximum)
{
    const HeadlessControl& control = headless_control(window, item);
    *minimum = control.scroll_min;
    *maximum = control.scroll_max;
}

// An out-of-range request lands on the nearest end, and the thumb follows. This is how a drag made
// by headless_drag_scroll becomes the real position once the program accepts it.
void scroll_set_position(WindowHandle window, int item, int position)
{
    HeadlessControl& control = headless_control(window, item);
    control.scroll_position = std::clamp(position, control.scroll_min, control.scroll_max);
    control.scroll_track = control.scroll_position;
}

int scroll_position(WindowHandle window, int item) { return headless_control(window, item).scroll_position; }
int scroll_track_position(WindowHandle window, int item) { return headless_control(window, item).scroll_track; }
// Moves the thumb alone, with the value stored as given; scroll_position keeps its old value until
// the program sets a new one.
void headless_drag_scroll(WindowHandle window, int item, int track) { headless_control(window, item).scroll_track = track; }

// Just records the result; a second call for the same window replaces the first.
void end_dialog(WindowHandle window, int result) { g_ended[window] = result; }

void post_refresh(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(g_posted_lock);
    g_posted.push_back(window);
}

FolderChoice browse_for_folder(WindowHandle owner, const char* title, const char* initial, std::string* folder)
{
    // Recorded before the queue is checked, so a browse that ends as cancelled for lack of an
    // answer still appears in headless_browses.
    g_browses.push_back({owner, title ? title : "", initial ? initial : ""});
    if (g_folders.empty()) return FOLDER_CANCELLED;
    // Copied before pop_front, which destroys the queue's first element. The folder is then
    // written whatever the queued choice is, while an empty queue leaves *folder untouched.
    auto answer = g_folders.front();
    g_folders.pop_front();
    *folder = answer.second;
    return answer.first;
}

int wave_output_device_count() { return g_wave_count; }

// On a scripted error *caps is not written. The device count is independent of that flag, so a
// test can have devices present whose query fails.
bool wave_output_caps(WaveOutputCaps* caps)
{
    if (!g_wave_caps_ok) return false;
    *caps = g_wave_caps;
    return true;
}
