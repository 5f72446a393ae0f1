// Controls of the headless platform layer, for tests: every message box is recorded instead of
// shown, and answered from a queue of scripted answers (ANSWER_OK when the queue is empty, or
// ANSWER_YES for a Yes/No box).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct ShownBox {
    WindowHandle owner;
    std::string text;     // Shift-JIS, as the program passed it
    std::string caption;  // Shift-JIS
    unsigned style;
};

// Boxes shown since the last reset, oldest first.
const std::vector<ShownBox>& headless_shown_boxes();
// Queues the answer for the next box shown.
void headless_queue_answer(int answer);
// Forgets everything recorded: boxes, queued answers, texts, controls, the menu, refreshes and
// re-initialisations, timers, the wave device, the standard error's lines; sets the main window
// to null, the clock to 2026-01-01 00:00:00.000, the tick count to 0 (step 0) and enables the
// menu bar. The calling thread stands for the window's thread from then on (on_window_thread).
void headless_reset();

// A menu item of the headless main window's menu: a string item, a separator, or a popup.
struct HeadlessMenuItem {
    int command = 0;
    std::string text;  // Shift-JIS
    bool checked = false;
    bool grayed = false;
    bool separator = false;
    std::vector<HeadlessMenuItem> popup;  // non-empty for a popup
};

// The menu bar: tests build it, the program changes it through the platform calls.
std::vector<HeadlessMenuItem>& headless_menu();
// How often the menu bar was redrawn.
int headless_menu_redraws();
// The last text set on a window, and on a control of a window ("" if never set).
std::string headless_window_text(WindowHandle window);
// Every text set on a window since the layer's reset, oldest first.
std::vector<std::string> headless_window_texts(WindowHandle window);
std::string headless_item_text(WindowHandle window, int item);
// Windows sent a refresh, in order.
const std::vector<WindowHandle>& headless_refreshes();
// Windows sent a re-initialisation (send_init_dialog), in order.
const std::vector<WindowHandle>& headless_init_dialogs();
// The time local_time() gives.
void headless_set_local_time(const LocalTime& time);

// --- Process ---
// What end_process throws instead of ending the test program.
struct HeadlessProcessEnd {
    int code;
};
// Whether destroy_main_window was called.
bool headless_main_window_destroyed();

// --- Tick count and timers ---
// tick_count() gives `now`, and moves on by `step` after each call.
void headless_set_tick(uint32_t now, uint32_t step);
// Whether the timer runs, and its period.
bool headless_timer_running(int id, uint32_t* milliseconds = nullptr);

// --- Menu bar ---
bool headless_menu_bar_enabled();

// --- What a player would see and hear first ---
// The device opened ("wave open"), each header written ("wave write H"), the device closed
// ("wave close"), the menus enabled or grayed ("menus enabled", "menus grayed"), the menu bar
// redrawn ("menu redraw") and each text set on a control of the main window ("text ITEM T",
// T as given), in the order they happened since the reset.
const std::vector<std::string>& headless_effects();

// --- Wave device ---
struct HeadlessWaveWrite {
    int header;
    std::vector<uint8_t> bytes;  // what the device was given to play
};
// Every header written since the reset, oldest first (failed writes are not recorded).
const std::vector<HeadlessWaveWrite>& headless_wave_writes();
// How often the device was opened and closed since the reset.
int headless_wave_opens();
int headless_wave_closes();
// Format of the last open: bits, rate, channels.
void headless_wave_format(int* bits, int* rate, int* channels);
// Unprepare calls since the reset, by header id.
const std::vector<int>& headless_wave_unprepares();
// Makes the next opens fail (true) or succeed; makes the next writes fail.
void headless_wave_fail_open(bool fail);
void headless_wave_fail_write(bool fail);
// Headers written and not yet finished or returned, oldest first.
const std::vector<int>& headless_wave_playing();
// The device finishes the oldest `count` playing headers: each posts its notice.
void headless_wave_finish(int count = 1);
// Takes the posted end-of-buffer notices (header ids, in order) out of the queue; the test hands
// them to the program as the main window would.
std::vector<int> headless_take_wave_notices();

// --- Wave input ---
// The formats the input device records (rate, channels); every format when the list is empty.
// With refuse, no format can be opened (no device).
void headless_wave_input_formats(const std::vector<std::pair<int, int>>& formats, bool refuse = false);
// Makes the starts fail (true) in the formats the device records, as a device does that answers
// the question of a format but cannot be opened; or succeed again.
void headless_wave_input_fail_start(bool fail);
// Samples the device has recorded and the next take will give (a start forgets what was fed
// before it).
void headless_wave_input_feed(const std::vector<int16_t>& samples);
// Whether the device is open, and the format of its last start (rate, channels).
bool headless_wave_input_open(int* rate = nullptr, int* channels = nullptr);

// --- The process and its start ---
// The name executable_file_name() gives ("" until set).
void headless_set_executable(const std::string& name);
// The folder set_current_folder() was last given ("" if never).
std::string headless_current_folder();
// Makes acquire_single_instance() find another copy of the program running (true) or not.
void headless_other_instance(bool running);
// Whether the single-instance guard is held now.
bool headless_single_instance_held();
// The documents open_document() was given since the reset, oldest first.
const std::vector<std::string>& headless_opened_documents();
// Makes open_document() fail (true) or succeed.
void headless_fail_open_document(bool fail);

// --- The standard error ---
// The lines written to the standard error since the reset, oldest first (Shift-JIS, as given).
const std::vector<std::string>& headless_error_lines();

// --- Controls of dialog windows ---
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
// Refreshes posted (post_refresh) and not yet taken, oldest first; taking empties the queue.
std::vector<WindowHandle> headless_take_posted_refreshes();
// The answer of the next folder browser, and the title and starting folder it was opened with.
void headless_queue_folder(FolderChoice choice, const std::string& folder = "");
struct HeadlessBrowse {
    WindowHandle owner;
    std::string title, initial;
};
const std::vector<HeadlessBrowse>& headless_browses();
// What the wave output's capability query gives (count and caps; ok false: an error).
void headless_set_wave_caps(int count, bool ok, const WaveOutputCaps& caps);

// --- Modeless windows ---
// A window's rectangle (window_rect gives it; move_window moves it, keeping its size).
void headless_set_window_rect(WindowHandle window, const WindowRect& rect);
// Whether destroy_window was called for the window.
bool headless_window_destroyed(WindowHandle window);
// Windows brought to the front, in order.
const std::vector<WindowHandle>& headless_fronts();
