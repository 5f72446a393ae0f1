// window_texts.exe: a small Windows console program that the end-to-end tests run in the same
// Wine prefix as the program under test, to read what X cannot tell them: the texts of the
// controls inside a window (the read button, the text of a message box).
// Prints one line per visible top-level window of the desktop and one per control inside it,
// as UTF-8, fields separated by tabs:
//   window <TAB> class <TAB> caption
//   control <TAB> id <TAB> class <TAB> text
//   item <TAB> index <TAB> data <TAB> selected <TAB> text   (after a list box's or a combo box's
//                                                          control line, one per item, data in
//                                                          decimal, 1/0)
//   place <TAB> left <TAB> top <TAB> width <TAB> height    (after every control line: where the
//                                                          control lies in its top-level window,
//                                                          in pixels from the window's corner)
//   scroll <TAB> position <TAB> minimum <TAB> maximum      (after a scroll bar's control line)
//   state <TAB> id <TAB> checked <TAB> read-only           (after a button's or an edit's control
//                                                          line, 1/0: a check box's mark, an
//                                                          edit's ES_READONLY)
// Tabs, line ends and backslashes inside texts are written as \t, \r, \n and \\.
// With --fit it prints, in place of all this, whether each control's text fits in its control
// (window_fit_win32.cpp).
// With --desktop-ready it only tells, by its exit code, whether Wine's desktop is up.
// With --choose-list-item ID DATA it selects, in the visible window holding list box ID, the item
// whose data is DATA, and posts the list's selection-change notice to the window, as a click on
// the item would (a selection set from outside sends none); exit code 0 when it was found.
// With --app-command ID COMMAND it sends the app command (say, a headset's Play/Pause) to control
// ID of the visible window holding it, as the system sends it to the control with the focus, and
// with --window-app-command ID COMMAND to that window itself, as a control passes it up; exit
// code 0 when it was answered (TRUE), 2 when not, 1 when there is no such control.
#include <windows.h>

#include <commctrl.h>

#include "window_fit_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

std::string escaped_field(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? (size_t)size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
    utf8.resize(strlen(utf8.c_str()));
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}


// The whole text, however long (the report of an audio check runs to tens of thousands of
// characters). Asked of the window itself: for a window of another process GetWindowTextW gives
// only the text the system keeps, which an edit control never updates, neither from the
// program's SetWindowTextW nor from typing.
static std::string text_of(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        std::wstring kept((size_t)GetWindowTextLengthW(window) + 4096, L'\0');
        GetWindowTextW(window, &kept[0], (int)kept.size());
        return escaped_field(kept.c_str());
    }
    std::wstring text((size_t)length + 4096, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, (WPARAM)text.size(), (LPARAM)&text[0], SMTO_ABORTIFHUNG, 5000, &copied);
    return escaped_field(text.c_str());
}

static std::string class_of(HWND window)
{
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return escaped_field(name);
}

static bool is_class(HWND control, const wchar_t* class_name)
{
    wchar_t name[32] = L"";
    GetClassNameW(control, name, 32);
    return lstrcmpiW(name, class_name) == 0;
}

static bool is_list_box(HWND control) { return is_class(control, L"ListBox"); }

// The items of a list box, in the list's order.
static void print_list_items(HWND list)
{
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        LRESULT length = SendMessageW(list, LB_GETTEXTLEN, (WPARAM)i, 0);
        std::wstring text(length > 0 ? (size_t)length + 1 : 1, L'\0');
        if (length > 0) SendMessageW(list, LB_GETTEXT, (WPARAM)i, (LPARAM)&text[0]);
        LRESULT data = SendMessageW(list, LB_GETITEMDATA, (WPARAM)i, 0);
        printf("item\t%d\t%lld\t%d\t%s\n", (int)i, (long long)data, i == selected ? 1 : 0, escaped_field(text.c_str()).c_str());
    }
}

// The items of a combo box's list, in the list's order.
static void print_combo_items(HWND combo)
{
    LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, (WPARAM)i, 0);
        std::wstring text(length > 0 ? (size_t)length + 1 : 1, L'\0');
        if (length > 0) SendMessageW(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)&text[0]);
        LRESULT data = SendMessageW(combo, CB_GETITEMDATA, (WPARAM)i, 0);
        printf("item\t%d\t%lld\t%d\t%s\n", (int)i, (long long)data, i == selected ? 1 : 0, escaped_field(text.c_str()).c_str());
    }
}

// A scroll bar control's position and range, asked of the bar itself.
static void print_scroll(HWND bar)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    if (!GetScrollInfo(bar, SB_CTL, &info)) return;
    printf("scroll\t%d\t%d\t%d\n", info.nPos, info.nMin, info.nMax);
}

// A progress bar's position and range, in the form of a scroll bar's. The range is asked without
// a record to fill: a pointer of this process means nothing in the program's.
static void print_progress(HWND bar)
{
    int low = (int)SendMessageW(bar, PBM_GETRANGE, TRUE, 0);
    int high = (int)SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
    printf("scroll\t%d\t%d\t%d\n", (int)SendMessageW(bar, PBM_GETPOS, 0, 0), low, high);
}

// A check box's mark and whether an edit is read-only.
static void print_state(HWND control)
{
    DWORD_PTR checked = 0;
    if (is_class(control, L"Button"))
        SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &checked);
    bool read_only = is_class(control, L"Edit") && (GetWindowLongW(control, GWL_STYLE) & ES_READONLY);
    printf("state\t%d\t%d\t%d\n", GetDlgCtrlID(control), checked == BST_CHECKED ? 1 : 0, read_only ? 1 : 0);
}

// lparam: the top-level window the control lies in.
static BOOL CALLBACK print_control(HWND control, LPARAM top)
{
    printf("control\t%d\t%s\t%s\n", GetDlgCtrlID(control), class_of(control).c_str(), text_of(control).c_str());
    if (is_list_box(control)) print_list_items(control);
    if (is_class(control, L"ComboBox")) print_combo_items(control);
    RECT window = {}, place = {};
    GetWindowRect((HWND)top, &window);
    GetWindowRect(control, &place);
    printf("place\t%ld\t%ld\t%ld\t%ld\n", place.left - window.left, place.top - window.top, place.right - place.left,
           place.bottom - place.top);
    if (is_class(control, L"ScrollBar")) print_scroll(control);
    if (is_class(control, PROGRESS_CLASSW)) print_progress(control);
    if (is_class(control, L"Button") || is_class(control, L"Edit")) print_state(control);
    return TRUE;
}

static BOOL CALLBACK print_window(HWND window, LPARAM)
{
    if (!IsWindowVisible(window)) return TRUE;
    printf("window\t%s\t%s\n", class_of(window).c_str(), text_of(window).c_str());
    EnumChildWindows(window, print_control, (LPARAM)window);
    return TRUE;
}

// Whether this process can make a top-level window. Wine chooses a process's display driver
// once, from its session's desktop process; a process started before that has come up gets none.
static bool can_make_window()
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!window) return false;
    DestroyWindow(window);
    return true;
}

// What --choose-list-item looks for, and the list it found.
struct ListSearch {
    int id;
    HWND list;
};

static BOOL CALLBACK find_list(HWND window, LPARAM search_pointer)
{
    ListSearch* search = (ListSearch*)search_pointer;
    if (!IsWindowVisible(window)) return TRUE;
    HWND list = GetDlgItem(window, search->id);
    if (!list || !is_list_box(list)) return TRUE;
    search->list = list;
    return FALSE;
}

// Selects the item with the data in list box `id` of a visible window and posts LBN_SELCHANGE to
// the list's window; false when there is no such list or item.
static bool choose_list_item(int id, long long data)
{
    ListSearch search = {id, nullptr};
    EnumWindows(find_list, (LPARAM)&search);
    if (!search.list) return false;
    LRESULT count = SendMessageW(search.list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        if ((long long)SendMessageW(search.list, LB_GETITEMDATA, (WPARAM)i, 0) != data) continue;
        SendMessageW(search.list, LB_SETCURSEL, (WPARAM)i, 0);
        return PostMessageW(GetParent(search.list), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)search.list);
    }
    return false;
}

// What --app-command looks for: the control with this id in a visible top-level window.
struct ControlSearch {
    int id;
    HWND window, control;
};

static BOOL CALLBACK find_control(HWND window, LPARAM search_pointer)
{
    ControlSearch* search = (ControlSearch*)search_pointer;
    if (!IsWindowVisible(window)) return TRUE;
    search->window = window;
    search->control = GetDlgItem(window, search->id);
    return search->control ? FALSE : TRUE;
}

// Sends the app command to control `id` (or to its window), from the keyboard as a device's
// button would come: 0 when it was answered, 2 when it went unanswered, 1 when there is no such
// control.
static int send_app_command(int id, int command, bool to_window)
{
    ControlSearch search = {id, nullptr, nullptr};
    EnumWindows(find_control, (LPARAM)&search);
    if (!search.control) return 1;
    HWND target = to_window ? search.window : search.control;
    LPARAM lparam = MAKELPARAM(0, (WORD)(command | FAPPCOMMAND_KEY));
    return SendMessageW(target, WM_APPCOMMAND, (WPARAM)search.control, lparam) == TRUE ? 0 : 2;
}

// With "--desktop-ready": exit code 0 when a window can be made, 1 when not, and nothing printed.
// With "--choose-list-item ID DATA": exit code 0 when the item was chosen, 1 when not.
// With "--app-command ID COMMAND" or "--window-app-command ID COMMAND": as send_app_command.
int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "--fit") == 0) {
        print_fit();
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "--desktop-ready") == 0) return can_make_window() ? 0 : 1;
    if (argc > 3 && strcmp(argv[1], "--choose-list-item") == 0)
        return choose_list_item(atoi(argv[2]), atoll(argv[3])) ? 0 : 1;
    if (argc > 3 && strcmp(argv[1], "--app-command") == 0) return send_app_command(atoi(argv[2]), atoi(argv[3]), false);
    if (argc > 3 && strcmp(argv[1], "--window-app-command") == 0)
        return send_app_command(atoi(argv[2]), atoi(argv[3]), true);
    EnumWindows(print_window, 0);
    fflush(stdout);
    return 0;
}
