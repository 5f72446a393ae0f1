// The main window's read button and menu helpers, used by every part of the program.
#pragma once

#include "platform/window_handle.h"

// The commands of the main window's menu and read button.
enum {
    COMMAND_OK = 1,            // Enter with no default button
    COMMAND_QUIT = 2,          // "終了(&X)", Esc and the close box
    COMMAND_SHUFFLE = 1001,    // "シャッフル(&S)"
    COMMAND_MOVE = 1002,       // "早送り/巻戻し(&G)"
    COMMAND_EXPORT = 1003,     // "WAVファイルに出力(&W)"
    COMMAND_KIMARIJI = 1004,   // "決まり字で入力(&K)" below "追加/削除(&S)" in 札セット; Ctrl+K
    COMMAND_VERSION = 1007,    // "バージョン情報(&V)"
    COMMAND_VOLUME = 1008,     // "音量調整(&A)"
    COMMAND_PITCH = 1009,      // "音程調整(&P)"
    COMMAND_SPEED = 1010,      // "速さ調整(&S)"
    // 設定 › 空札: none, 10, 25, 50 cards (a radio group), and any number through a small window.
    COMMAND_KARAFUDA_NONE = 1011,
    COMMAND_KARAFUDA_50 = 1014,
    COMMAND_KARAFUDA_OTHER = 1015,
    COMMAND_MEMORISATION = 1016,   // メニュ › "暗記時間(&T)"
    COMMAND_PRELUDE_REPEAT = 1017, // 設定 › "序歌の下の句を繰り返す(&J)", checked while on
    COMMAND_LEVEL_VOLUMES = 1018,  // 読手 › "音量をそろえる(&L)": evens out the voice's loudness
    COMMAND_READING_SETTINGS = 1019, // 設定 › "読み上げの設定(&T)...": the timing settings' window
    COMMAND_READ_AGAIN = 1020,       // メニュ › "もう一度(&R)"; the R key
    COMMAND_GUIDE = 1021,            // ヘルプ › "使い方(&G)": guide.html in the browser
    COMMAND_HISTORY = 1022,          // メニュ › "読んだ札(&H)": the cards read in this game
    COMMAND_BEGINNER = 1023,         // 設定 › "初心者読み(&B)", checked while on
    COMMAND_STUDIO = 1024,           // 読手 › "録音(&R)...": the studio, to record or import a voice
    COMMAND_SAME_ORDER = 1025,       // メニュ › "同じ順番で最初から(&O)": the game again, unshuffled
    COMMAND_REMAINING = 1026,        // メニュ › "残り札(&N)": the cards of the game not yet read
    NOTIFY_CLICKED = 0,        // a button's notification code for a click
};

enum {
    COMMAND_AUTO_READ = 1005,    // "自動詠唱(&A)": checked while auto-read is on
    COMMAND_RANDOM_READ = 1006,  // "ランダム詠唱(&R)": checked while random reading is on
    ITEM_READ_BUTTON = 1101,
};

// The open windows beside the main window, null when closed: whatever changes what they show
// reaches them by a message to the handle kept here.
enum { ADJUSTMENT_WINDOWS = 3 };
// The adjustment windows, by kind: volume, pitch, speed.
extern WindowHandle g_adjustment_windows[ADJUSTMENT_WINDOWS];
// 読んだ札.
extern WindowHandle g_history_window;
// 残り札.
extern WindowHandle g_remaining_window;
// Sends the refresh message to each open window beside the main window: the adjustment windows
// (volume, pitch, speed), then 読んだ札, then 残り札.
void refresh_open_windows();

// The read button's text ("詠む" or "中断").
void set_read_button_text(const char* text);

// Whether the menu item carries a check mark.
bool has_check_mark(int command);
// Sets or clears a check mark and redraws the menu bar; false when there is no such item.
bool set_menu_check(int command, bool checked);
// Checks `chosen` and unchecks every other item of the run first, first + 1, ... that ends at the
// first missing command, redrawing the menu bar after each.
void check_menu_radio(int first, int chosen);

// Enables or grays every top-level menu of the main window (grayed while a step reads), and
// redraws the bar.
void set_menu_bar_enabled(bool enabled);

// Random reading mode: on while "ランダム詠唱(&R)" carries its check mark.
bool random_reading_mode();
