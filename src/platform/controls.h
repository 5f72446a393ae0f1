// Controls of a dialog window, addressed by their id.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_handle.h"

// The dialog procedures of the Windows program hand their window to the rules of the program,
// which read and fill its controls through these calls.

// The whole text of a control as Shift-JIS. false when it holds a character without an exact
// Shift-JIS form: text then only shows it, each such character written as "<U+XXXX>".
bool item_text(WindowHandle window, int item, std::string* text);
// Sets the whole text of a multi-line edit control, repaints it at once (so that a long run shows
// its progress), puts the caret at the end and scrolls it into view.
void show_edit_text(WindowHandle window, int item, const char* text);
// Enables or grays a control.
void enable_item(WindowHandle window, int item, bool enabled);
// Check boxes.
bool item_checked(WindowHandle window, int item);
void check_item(WindowHandle window, int item, bool checked);

// List boxes and drop-down lists alike. A list box made to sort keeps its items in text order.
// Adds an item; its index (where a sorting list put it), or -1 on failure.
int list_add(WindowHandle window, int item, const char* text);
// The data kept with an item (0 for an index out of range).
void list_set_data(WindowHandle window, int item, int index, intptr_t data);
intptr_t list_data(WindowHandle window, int item, int index);
int list_count(WindowHandle window, int item);
// The text of an item ("" for an index out of range).
std::string list_text(WindowHandle window, int item, int index);
// The selected item, or -1; selecting -1 clears the selection.
int list_selection(WindowHandle window, int item);
void list_select(WindowHandle window, int item, int index);
void list_clear(WindowHandle window, int item);

// Inserts an item at the index (-1: at the end), whatever the list's order; its index, or -1.
int list_insert(WindowHandle window, int item, int index, const char* text);
// Deletes the item at the index; nothing happens for an index out of range.
void list_delete(WindowHandle window, int item, int index);

// Makes an edit control read-only, or editable again.
void set_item_read_only(WindowHandle window, int item, bool read_only);

// Scroll bar controls. A position set is limited to the range by the scroll bar.
void scroll_set_range(WindowHandle window, int item, int minimum, int maximum);
void scroll_range(WindowHandle window, int item, int* minimum, int* maximum);
void scroll_set_position(WindowHandle window, int item, int position);
int scroll_position(WindowHandle window, int item);
// Where the user drags the thumb to (the position while nothing is dragged).
int scroll_track_position(WindowHandle window, int item);

// Progress bars: the range, and the position (limited to the range by the bar).
void progress_set_range(WindowHandle window, int item, int minimum, int maximum);
void progress_set_position(WindowHandle window, int item, int position);

// Ends a modal dialog with the result.
void end_dialog(WindowHandle window, int result);
