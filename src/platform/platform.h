// The few services the program needs from the system, as plain functions.
//
// Texts and paths are the program's own Shift-JIS bytes. Paths are formed the Windows way
// (backslash separators); each implementation decodes them before use, so the 0x5C second
// byte of characters such as "ソ" or "表" is never taken for a separator.
//
// Two implementations are chosen at link time: the Win32 one for the program, and a headless
// one for tests (platform/headless) that records what was shown and answers from a script.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A window of the program (an HWND on Windows); null means no owner.
typedef void* WindowHandle;

// Message box styles and answers; the values are those of the Win32 API.
enum : unsigned {
    BOX_OK = 0x0,
    BOX_YESNOCANCEL = 0x3,
    BOX_YESNO = 0x4,
    BOX_ICON_ERROR = 0x10,
    BOX_ICON_QUESTION = 0x20,
    BOX_ICON_WARNING = 0x30,
    BOX_ICON_INFORMATION = 0x40,
};
enum : int { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

// Shows a modal message box and returns the button the user chose (ANSWER_*).
int message_box(WindowHandle owner, const char* text, const char* caption, unsigned style);

// Opens a file with an fopen mode ("rb", "wb", "r+b", ...); null on failure.
FILE* open_file(const char* path, const char* mode);
// Deletes a file; true when it is gone.
bool delete_file(const char* path);
// Creates a folder (its parent must exist); true when it exists afterwards.
bool make_folder(const char* path);
// 64-bit seek and position of an open file (fseek/ftell take a 32-bit long on Windows).
int file_seek(FILE* file, int64_t offset, int whence);
int64_t file_tell(FILE* file);

// True when a file or folder exists at the path.
bool path_exists(const char* path);
// Renames a file over another in one step: afterwards the target holds either its old or its
// new contents, never a mixture, even if the process is killed. True on success.
bool replace_file(const char* from, const char* to);
// Renames a folder; false when a file or folder of the new name exists or the system refuses.
bool rename_folder(const char* from, const char* to);
// Flushes an open file's data through to the disk. True on success.
bool sync_file(FILE* file);

// True for the first byte of a two-byte Shift-JIS character.
inline bool sjis_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Shift-JIS (code page 932) to UTF-8, for logs and test output; undecodable bytes become '?'.
std::string sjis_to_utf8(std::string_view sjis);
// UTF-8 to Shift-JIS; characters without a Shift-JIS form become '?'.
std::string utf8_to_sjis(std::string_view utf8);

// --- Clock -------------------------------------------------------------------------------------
// The local wall-clock time, as the system gives it (day counts from 1).
struct LocalTime {
    int year, month, day, hour, minute, second, milliseconds;
};
LocalTime local_time();

// --- The main window ---------------------------------------------------------------------------
// The program's main window, or null before it exists.
WindowHandle main_window();
// Whether the calling thread is the main window's own (true before the window exists).
bool on_window_thread();
void set_main_window(WindowHandle window);
// Sets the caption of a window.
void set_window_text(WindowHandle window, const char* text);
// Sets the text of a control of a window (a dialog item, by its id).
void set_item_text(WindowHandle window, int item, const char* text);
// Asks a window to refresh what it shows (the program's refresh message, sent; waits for the
// window's thread).
void send_refresh(WindowHandle window);
// Asks a dialog window to fill its controls again from the program's state (WM_INITDIALOG with
// zero parameters, sent).
void send_init_dialog(WindowHandle window);

// --- The main window's menu, items addressed by command id, at any depth ---------------------
// Whether the item carries a check mark (false when there is no such item).
bool menu_item_checked(int command);
// Sets or clears the check mark; false when there is no such item.
bool menu_check_item(int command, bool checked);
// Inserts a string item (or, with text null, a separator) just before the item with command
// `before`, in the same popup; false when `before` is not found.
bool menu_insert_before(int before, int command, const char* text, bool checked);
// Deletes the item with the command; false when it is not found.
bool menu_delete_item(int command);
// Deletes the item directly above the item with the command, in its popup; false when there is
// none.
bool menu_delete_item_above(int command);
// Enables or grays the item; false when there is no such item.
bool menu_enable_item(int command, bool enabled);
// Redraws the menu bar after changes.
void menu_redraw();

// --- Folders -----------------------------------------------------------------------------------
struct FolderEntry {
    std::string name;  // Shift-JIS
    bool is_folder;    // a folder, or a link or junction that leads to one
    bool is_link;      // a symbolic link, junction or other reparse point
    // false when the system's name has no exact Shift-JIS form: name then only shows it, each
    // character without a form written as "<U+XXXX>", and names no file the program can open.
    bool exact = true;
};
// The entries of a folder in the order the file system gives them, without "." and "..".
// false (and no entries) when the folder cannot be searched.
bool list_folder(const char* folder, std::vector<FolderEntry>* entries);

// --- Process -----------------------------------------------------------------------------------
// Ends and destroys the main window (after a fatal error).
void destroy_main_window();
// Ends the process at once with the exit code; nothing after it runs.
[[noreturn]] void end_process(int code);

// --- Tick count and the main window's timers ----------------------------------------------------
// Milliseconds since the system started, wrapping at 2^32.
uint32_t tick_count();
// Starts (or restarts) a timer of the main window; its expiry reaches the main window as a timer
// message with the id.
void start_timer(int id, uint32_t milliseconds);
// Stops a timer of the main window; nothing happens when it is not running.
void kill_timer(int id);

// --- The menu bar --------------------------------------------------------------------------------
// Enables or grays every top-level menu of the main window; a grayed menu cannot be opened from
// then on, and looks grayed once the bar is redrawn (menu_redraw).
void menu_bar_enable(bool enabled);

// --- The wave device -----------------------------------------------------------------------------
// One output device, opened in one PCM format, with three headers (buffers in flight). Every
// header the device finishes, or that a reset returns, comes back to the main window as an
// end-of-buffer notice carrying the header's id, in the order they were written. The chime's
// header carries a sound of its own (the memorisation timer's), never a verse.
// The two last carry the beginner's reading: the silence between an upper verse and its own lower
// verse, then that lower verse.
enum WaveHeaderId {
    KAMINOKU_HEADER = 0,
    SIMONOKU_HEADER = 1,
    CHIME_HEADER = 2,
    BEGINNER_GAP_HEADER = 3,
    BEGINNER_LOWER_HEADER = 4,
    WAVE_HEADER_COUNT = 5
};
// Opens the default output device; false when it cannot be opened in this format.
bool wave_device_open(int bits_per_sample, int sample_rate, int channels);
// Prepares the header for the bytes and writes it to the open device; false when the device
// refused it (no notice will come for it then).
bool wave_device_write(int header, const uint8_t* data, uint32_t length);
// Unprepares the header if it is prepared; the device stays open.
void wave_device_unprepare(int header);
// Resets the device (every written header comes back with its notice), unprepares both headers
// and closes it. Nothing happens when no device is open.
void wave_device_close();
// Whether a device is open.
bool wave_device_is_open();

// --- The wave input (the studio's microphone) ----------------------------------------------------
// The default input device (the wave mapper), recording 16-bit PCM. Only the window's thread uses
// it; recorded samples are collected by polling, not by notices.
// Whether the device can record in this format.
bool wave_input_supports(int sample_rate, int channels);
// Opens the device in this format and starts recording; false when it cannot be opened or started
// (nothing is open then).
bool wave_input_start(int sample_rate, int channels);
// Appends to out, in order, the samples recorded since the last call, and hands the emptied
// buffers back to the device; false when the device failed. The device holds a second and a half:
// call it at least every half second, or samples are lost.
bool wave_input_take(std::vector<int16_t>* out);
// Stops recording and closes the device; samples not yet taken are dropped. Nothing happens when
// none is open.
void wave_input_stop();

// --- The process and its start ------------------------------------------------------------------
// The executable's full file name as Shift-JIS. Empty when the system name cannot be given in
// Shift-JIS without loss (a character with no Shift-JIS form), since such a name would name
// another file.
std::string executable_file_name();
// Makes the folder the process's current directory; false when that fails.
bool set_current_folder(const char* folder);
// Takes the named system-wide guard that keeps a second copy of the program from running; false
// when another process holds it (this process then holds nothing).
bool acquire_single_instance(const char* name);
// Lets the guard go, at the end of the program.
void release_single_instance();
// Opens a document (guide.html) in the program the user has chosen for its kind (the browser);
// false when none could be started.
bool open_document(const char* path);

// --- The standard error --------------------------------------------------------------------------
// Writes one line (given without its end, Shift-JIS like every text of the program) to the
// process's standard error, for whoever keeps it: a console shows it, a file or pipe gets it
// as UTF-8, so that a log reads it in any locale. Nothing happens when the process has none,
// as a program started from the desktop usually has not.
void write_error_line(const char* line);

// --- Controls of a dialog window, addressed by their id -----------------------------------------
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

// Ends a modal dialog with the result.
void end_dialog(WindowHandle window, int result);
// Posts the refresh message to a window and returns at once; safe from any thread.
void post_refresh(WindowHandle window);

// --- Modeless windows ------------------------------------------------------------------------------
// A window's outer rectangle in screen coordinates.
struct WindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
WindowRect window_rect(WindowHandle window);
// Moves a window's top-left corner to the screen point, keeping its size.
void move_window(WindowHandle window, int left, int top);
// Destroys a modeless window.
void destroy_window(WindowHandle window);
// Brings a window to the front and gives it the keyboard focus.
void bring_to_front(WindowHandle window);

// --- The folder browser ----------------------------------------------------------------------------
enum FolderChoice {
    FOLDER_CANCELLED,  // the user closed the browser without a choice
    FOLDER_CHOSEN,     // *folder holds the chosen folder's path
    FOLDER_NO_PATH,    // a place without a file-system path was chosen
    FOLDER_NOT_EXACT,  // the path has no exact Shift-JIS form; *folder only shows it ("<U+XXXX>")
};
// Lets the user choose a folder of the file system, starting at `initial` (ignored when empty).
FolderChoice browse_for_folder(WindowHandle owner, const char* title, const char* initial, std::string* folder);

// --- The wave output's capabilities ---------------------------------------------------------------
// What the system reports of its default wave output (the wave mapper); the bits are those of the
// Win32 API (WAVECAPS_*, WAVE_FORMAT_*).
struct WaveOutputCaps {
    uint16_t manufacturer_id = 0;  // wMid
    uint16_t product_id = 0;       // wPid
    std::string name;              // szPname, Shift-JIS (characters without a form: "<U+XXXX>")
    uint16_t channels = 0;
    uint32_t support = 0;          // dwSupport
    uint32_t formats = 0;          // dwFormats
};
// The number of wave output devices.
int wave_output_device_count();
// Fills caps from the wave mapper; false when the system reports an error.
bool wave_output_caps(WaveOutputCaps* caps);
