// What the program's windows show inside, read through window_texts.exe (a helper run in the
// program's Wine prefix): the captions of the visible top-level windows and the texts of their
// controls, such as the read button and the text of a message box.
#pragma once

#include <string>
#include <vector>

#include "run_tool.h"

// An item of a list box.
struct ListItem {
    long long data;
    bool selected;
    std::string text;  // UTF-8
};

struct ControlText {
    int id;
    std::string class_name;
    std::string text;                  // UTF-8
    std::vector<ListItem> items = {};  // a list box's or combo box's items, in its order
    // Where the control lies in its top-level window: pixels from the window's top-left corner.
    int left = 0, top = 0, width = 0, height = 0;
    // A scroll bar's or a progress bar's position and range.
    int scroll_position = 0, scroll_min = 0, scroll_max = 0;
    // A check box's mark, and whether an edit is read-only.
    bool checked = false, read_only = false;
};

struct WindowTexts {
    std::string class_name;
    std::string caption;  // UTF-8
    std::vector<ControlText> controls;
};

// Every visible top-level window of the Wine desktop.
std::vector<WindowTexts> desktop_windows();

// The text of the control with this id, or "(no control N)".
std::string control_text(const WindowTexts& window, int id);

// The control with this id, or null.
const ControlText* find_control(const WindowTexts& window, int id);

// The items of list box (or combo box) `id` of the window (none when it has no such control).
std::vector<ListItem> list_items(const WindowTexts& window, int id);

// Runs window_texts.exe with the options and gives what it printed; a start that Wine let die
// before the helper ran (its shared page taken) is made again, up to three starts in all.
ToolResult run_window_texts(const std::vector<std::string>& options);
// The tab-separated fields of one line the helper printed, each unescaped (\t, \r, \n, \\).
std::vector<std::string> helper_fields(const std::string& line);

// Chooses the item with the data in list box `id` of the visible window that has it, as a click on
// the item would: the item is selected and the list's window is told of the new selection.
// False when no such list box or item is shown.
bool choose_list_item(int id, long long data);

// What became of an app command sent to a control.
enum AppCommandAnswer { APP_COMMAND_ANSWERED, APP_COMMAND_UNANSWERED, APP_COMMAND_NO_CONTROL };
// Sends the app command (its number, as APPCOMMAND_MEDIA_PLAY_PAUSE is 14) to control `id` of
// the visible window that has it, as the system sends a device's button to the control with the
// focus (the control passes it up to its window; what it answers is the control's own), or with
// `to_window` to that window itself, as the control passes it up; whether it was answered.
AppCommandAnswer send_app_command(int id, int command, bool to_window = false);

// The message boxes (dialogs of class #32770 with a static text) on the desktop, as
// "caption|text", for readable comparisons.
std::vector<std::string> message_boxes();

// The read button's text in the main window ("" when no main window is shown).
std::string read_button_text();

// Whether a program started now in the Wine session gets a display driver, that is whether the
// session's desktop process is up. The first call in a fresh session starts that process.
bool wine_desktop_ready();
