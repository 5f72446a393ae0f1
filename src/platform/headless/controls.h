// The headless controls of dialog windows and the folder browser, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/folder_browser.h"
#include "platform/window_handle.h"

// A control's state: its text (set_item_text, show_edit_text, or a test's typing), its list
// items, check mark and whether it is enabled. Every control starts empty, unchecked, enabled.
struct HeadlessListItem {
    std::string text;
    intptr_t data = 0;
};
struct HeadlessControl {
    std::string text;
    bool text_exact = true;  // false: the text stands for one with a character without a form
    bool enabled = true;
    bool checked = false;
    bool sorted = false;  // a sorting list box: items go in byte order of their texts
    std::vector<HeadlessListItem> items;
    int selection = -1;
    int shown = 0;  // how often show_edit_text showed a text
    bool read_only = false;
    int scroll_min = 0, scroll_max = 100;  // a scroll bar's range, position and dragged thumb
    int scroll_position = 0;
    int scroll_track = 0;
    int progress_min = 0, progress_max = 100;  // a progress bar's range and position
    int progress_position = 0;
};
// The control, made on first use.
HeadlessControl& headless_control(WindowHandle window, int item);
// Types a text into a control, as the user would (exact false: a text with a character that has no
// Shift-JIS form, shown as "<U+XXXX>").
void headless_type(WindowHandle window, int item, const std::string& text, bool exact = true);
// Sets the thumb position the user drags a scroll bar to (scroll_track_position).
void headless_drag_scroll(WindowHandle window, int item, int track);
// The results end_dialog was given, by window (absent: the dialog was not ended).
bool headless_dialog_ended(WindowHandle window, int* result = nullptr);

// The answer of the next folder browser, and the title and starting folder it was opened with.
void headless_queue_folder(FolderChoice choice, const std::string& folder = "");
struct HeadlessBrowse {
    WindowHandle owner;
    std::string title, initial;
};
const std::vector<HeadlessBrowse>& headless_browses();
