// The controls of dialog windows, the folder browser and the wave output's capabilities on
// Windows. Texts cross through the wide-character calls, exactly or not at all.
#include <cstdint>
#include <string>

#include <windows.h>

#include <mmsystem.h>
#include <shlobj.h>
#include <commctrl.h>

#include "platform/controls.h"
#include "platform/folder_browser.h"
#include "platform/wave_device.h"
#include "platform/win32_messages.h"
#include "platform/win32_text.h"
#include "platform/window.h"
#include "platform/window_handle.h"

// Puts the program's Shift-JIS texts and plain numbers into Windows controls and reads them back.
// A control is addressed by its window and item number, and control() looks the handle up on every
// call, so none is kept. Text read back is narrowed exactly where possible and otherwise to a
// readable form; item_text and browse_for_folder tell the caller which it got, list_text and
// wave_output_caps do not. The list functions take their message numbers from messages_of, so
// callers need not know whether the item is a list box or a drop-down list.
static HWND control(WindowHandle window, int item) { return GetDlgItem((HWND)window, item); }

// False means that *text is only a readable rendering of what was typed and must not be taken for
// the exact text, for instance as a file name.
bool item_text(WindowHandle window, int item, std::string* text)
{
    HWND edit = control(window, item);
    // The length leaves out the terminating null: a text of 5 characters gets a buffer of 6, and
    // the 5 returned by GetWindowTextW then cuts the null off again.
    std::wstring wide((size_t)GetWindowTextLengthW(edit) + 1, L'\0');
    wide.resize((size_t)GetWindowTextW(edit, wide.data(), (int)wide.size()));
    if (wide_to_sjis_exact(wide, text)) return true;
    *text = wide_to_readable_sjis(wide);
    return false;
}

void show_edit_text(WindowHandle window, int item, const char* text)
{
    HWND edit = control(window, item);
    std::wstring wide = sjis_to_wide(text ? text : "");
    // A report that grows by pieces (the audio check's, a piece for each of 201 files) gets only
    // its new end: the control then lays out only the new lines, where a whole new text has it
    // lay out every line again, which made a check take half a minute under Wine. The text the
    // control ends up with is the same.
    std::wstring shown((size_t)GetWindowTextLengthW(edit) + 1, L'\0');
    shown.resize((size_t)GetWindowTextW(edit, shown.data(), (int)shown.size()));
    // With "ab" shown and "abcd" given, only "cd" is sent. An empty control, an unchanged text, a
    // shorter one or one that differs earlier takes the whole replacement below.
    if (!shown.empty() && wide.size() > shown.size() && wide.compare(0, shown.size(), shown) == 0) {
        // An addition is cut at the control's limit, which a whole text is not.
        if ((size_t)SendMessageW(edit, EM_GETLIMITTEXT, 0, 0) < wide.size())
            SendMessageW(edit, EM_SETLIMITTEXT, (WPARAM)wide.size(), 0);
        // An empty selection at the end turns the replacement into an insertion there; with text
        // selected, EM_REPLACESEL would overwrite it.
        SendMessageW(edit, EM_SETSEL, (WPARAM)shown.size(), (LPARAM)shown.size());
        SendMessageW(edit, EM_REPLACESEL, FALSE, (LPARAM)(wide.c_str() + shown.size()));
    } else {
        SetWindowTextW(edit, wide.c_str());
    }
    InvalidateRect(edit, nullptr, FALSE);
    // Paints now instead of when the message queue is next idle, so a report keeps growing on
    // screen while its caller holds the thread.
    UpdateWindow(edit);
    int end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, (WPARAM)end, (LPARAM)end);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void enable_item(WindowHandle window, int item, bool enabled) { EnableWindow(control(window, item), enabled); }

// The third state of a three-state box counts as not checked.
bool item_checked(WindowHandle window, int item)
{
    return IsDlgButtonChecked((HWND)window, item) == BST_CHECKED;
}

void check_item(WindowHandle window, int item, bool checked)
{
    CheckDlgButton((HWND)window, item, checked ? BST_CHECKED : BST_UNCHECKED);
}

// List boxes and drop-down lists take the same requests under different numbers.
struct ListMessages {
    // The two tables below fill these fields by position, and all are of one type: a number out of
    // order would still compile and send the wrong request.
    UINT add, set_data, get_data, count, text_length, text, get_selection, set_selection, clear;
    LRESULT error;
};
static const ListMessages LIST_BOX = {LB_ADDSTRING, LB_SETITEMDATA, LB_GETITEMDATA, LB_GETCOUNT, LB_GETTEXTLEN,
                                      LB_GETTEXT, LB_GETCURSEL, LB_SETCURSEL, LB_RESETCONTENT, LB_ERR};
static const ListMessages COMBO_BOX = {CB_ADDSTRING, CB_SETITEMDATA, CB_GETITEMDATA, CB_GETCOUNT, CB_GETLBTEXTLEN,
                                       CB_GETLBTEXT, CB_GETCURSEL, CB_SETCURSEL, CB_RESETCONTENT, CB_ERR};

// Any class other than ComboBox is treated as a list box. The result is one of the two static
// tables, never a copy, which lets list_insert and list_delete tell them apart by address.
static const ListMessages& messages_of(HWND list)
{
    wchar_t name[16] = {};
    GetClassNameW(list, name, 16);
    return lstrcmpiW(name, L"ComboBox") == 0 ? COMBO_BOX : LIST_BOX;
}

// Returns the index the text landed at, which in a sorted list need not be the last. The failure
// codes for a general error and for lack of space both become -1.
int list_add(WindowHandle window, int item, const char* text)
{
    HWND list = control(window, item);
    const ListMessages& m = messages_of(list);
    LRESULT index = SendMessageW(list, m.add, 0, (LPARAM)sjis_to_wide(text ? text : "").c_str());
    return index < 0 ? -1 : (int)index;
}

void list_set_data(WindowHandle window, int item, int index, intptr_t data)
{
    HWND list = control(window, item);
    SendMessageW(list, messages_of(list).set_data, (WPARAM)index, (LPARAM)data);
}

intptr_t list_data(WindowHandle window, int item, int index)
{
    HWND list = control(window, item);
    const ListMessages& m = messages_of(list);
    LRESULT data = SendMessageW(list, m.get_data, (WPARAM)index, 0);
    // The error value is -1, so an item whose stored data is -1 reads as 0, just like an item that
    // does not exist.
    return data == m.error ? 0 : (intptr_t)data;
}

int list_count(WindowHandle window, int item)
{
    HWND list = control(window, item);
    LRESULT count = SendMessageW(list, messages_of(list).count, 0, 0);
    return count < 0 ? 0 : (int)count;
}

// An index outside the list gives an empty string, the same as an item with no text.
std::string list_text(WindowHandle window, int item, int index)
{
    HWND list = control(window, item);
    const ListMessages& m = messages_of(list);
    LRESULT length = SendMessageW(list, m.text_length, (WPARAM)index, 0);
    if (length < 0) return "";
    std::wstring wide((size_t)length + 1, L'\0');
    LRESULT got = SendMessageW(list, m.text, (WPARAM)index, (LPARAM)wide.data());
    wide.resize(got < 0 ? 0 : (size_t)got);
    std::string text;
    return wide_to_sjis_exact(wide, &text) ? text : wide_to_readable_sjis(wide);
}

// Returns -1 when nothing is selected.
int list_selection(WindowHandle window, int item)
{
    HWND list = control(window, item);
    LRESULT index = SendMessageW(list, messages_of(list).get_selection, 0, 0);
    return index < 0 ? -1 : (int)index;
}

// An index of -1 removes the selection. Windows sends the dialog no selection-change notification
// for a selection made this way.
void list_select(WindowHandle window, int item, int index)
{
    HWND list = control(window, item);
    SendMessageW(list, messages_of(list).set_selection, (WPARAM)index, 0);
}

void list_clear(WindowHandle window, int item)
{
    HWND list = control(window, item);
    SendMessageW(list, messages_of(list).clear, 0, 0);
}

// Places the text at the index even in a sorted list, where list_add would sort it in; an index of
// -1 appends it.
int list_insert(WindowHandle window, int item, int index, const char* text)
{
    HWND list = control(window, item);
    UINT message = &messages_of(list) == &COMBO_BOX ? CB_INSERTSTRING : LB_INSERTSTRING;
    LRESULT at = SendMessageW(list, message, (WPARAM)index, (LPARAM)sjis_to_wide(text ? text : "").c_str());
    return at < 0 ? -1 : (int)at;
}

// The items after the deleted one move down by one index, so several are best deleted from the
// highest index first.
void list_delete(WindowHandle window, int item, int index)
{
    HWND list = control(window, item);
    SendMessageW(list, &messages_of(list) == &COMBO_BOX ? CB_DELETESTRING : LB_DELETESTRING, (WPARAM)index, 0);
}

void set_item_read_only(WindowHandle window, int item, bool read_only)
{
    SendMessageW(control(window, item), EM_SETREADONLY, read_only, 0);
}

void progress_set_range(WindowHandle window, int item, int minimum, int maximum)
{
    SendMessageW(control(window, item), PBM_SETRANGE32, (WPARAM)minimum, (LPARAM)maximum);
}

void progress_set_position(WindowHandle window, int item, int position)
{
    SendMessageW(control(window, item), PBM_SETPOS, (WPARAM)position, 0);
}

void scroll_set_range(WindowHandle window, int item, int minimum, int maximum)
{
    SetScrollRange(control(window, item), SB_CTL, minimum, maximum, TRUE);
}

void scroll_range(WindowHandle window, int item, int* minimum, int* maximum)
{
    *minimum = *maximum = 0;
    GetScrollRange(control(window, item), SB_CTL, minimum, maximum);
}

void scroll_set_position(WindowHandle window, int item, int position)
{
    SetScrollPos(control(window, item), SB_CTL, position, TRUE);
}

int scroll_position(WindowHandle window, int item) { return GetScrollPos(control(window, item), SB_CTL); }

// The thumb's place while the user is still dragging it; scroll_position gives the last position
// set, which lags behind until scroll_set_position is called.
int scroll_track_position(WindowHandle window, int item)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    return GetScrollInfo(control(window, item), SB_CTL, &info) ? info.nTrackPos : 0;
}

// EndDialog only marks the dialog for closing: it goes away after its procedure returns, so the
// code following this call still runs.
void end_dialog(WindowHandle window, int result) { EndDialog((HWND)window, result); }

// Queued, not sent, so a worker thread can call it without waiting. levelling_thread posts after
// setting g_done, when the window's thread may already be in join(); a send would leave the two
// waiting for each other.
void post_refresh(WindowHandle window) { PostMessageW((HWND)window, WM_REFRESH, 0, 0); }

// The browser opens at the folder given through its parameter.
static int CALLBACK browse_callback(HWND browser, UINT message, LPARAM, LPARAM data)
{
    // TRUE says that the data is a path string, not an item list. Data is 0 when no initial folder
    // was given, and the browser then keeps its own start.
    if (message == BFFM_INITIALIZED && data) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

// *folder is written only for FOLDER_CHOSEN, with the exact path, and for FOLDER_NOT_EXACT, with a
// rendering fit for display only.
FolderChoice browse_for_folder(WindowHandle owner, const char* title, const char* initial, std::string* folder)
{
    // The structure keeps bare pointers into these two strings, so they have to outlive the
    // browser call.
    std::wstring wtitle = sjis_to_wide(title ? title : "");
    std::wstring winitial = sjis_to_wide(initial ? initial : "");
    BROWSEINFOW info = {};
    info.hwndOwner = (HWND)owner;
    info.lpszTitle = wtitle.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = browse_callback;
    info.lParam = winitial.empty() ? 0 : (LPARAM)winitial.c_str();
    // The browser needs COM on this thread; a thread that already has it keeps its own.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    FolderChoice result = FOLDER_CANCELLED;
    if (chosen) {
        // A path of any length: a cut path would name another folder.
        std::wstring path(32768, L'\0');
        // Fails for a chosen place that is not in the file system.
        if (SHGetPathFromIDListEx(chosen, path.data(), (DWORD)path.size(), GPFIDL_DEFAULT) && path[0]) {
            // Drops the unused rest of the buffer, which would otherwise be converted as part of
            // the name.
            path.resize(wcslen(path.c_str()));
            if (wide_to_sjis_exact(path, folder)) {
                result = FOLDER_CHOSEN;
            } else {
                *folder = wide_to_readable_sjis(path);
                result = FOLDER_NOT_EXACT;
            }
        } else {
            result = FOLDER_NO_PATH;
        }
        // The item list belongs to the caller and is freed whatever became of the path.
        CoTaskMemFree(chosen);
    }
    // Only a successful CoInitializeEx is balanced, which includes the case of COM being already
    // set up in the same mode.
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}

int wave_output_device_count() { return (int)waveOutGetNumDevs(); }

// On failure *caps is left untouched.
bool wave_output_caps(WaveOutputCaps* caps)
{
    WAVEOUTCAPSW system = {};
    // WAVE_MAPPER asks about the system's default output route, not about a numbered device.
    if (waveOutGetDevCapsW(WAVE_MAPPER, &system, sizeof system) != MMSYSERR_NOERROR) return false;
    caps->manufacturer_id = system.wMid;
    caps->product_id = system.wPid;
    std::wstring name(system.szPname, wcsnlen(system.szPname, MAXPNAMELEN));
    if (!wide_to_sjis_exact(name, &caps->name)) caps->name = wide_to_readable_sjis(name);
    caps->channels = system.wChannels;
    caps->support = system.dwSupport;
    caps->formats = system.dwFormats;
    return true;
}
