// The rules of the adjustment windows (template 108): three modeless windows, one per kind
// (volume, pitch, speed), that edit the current voice's working table card by card, play the
// verse being tuned and save the table.
//
// Each window shows the pair the reading is about to play: the lower row is the lower verse of
// the card read last (ReadingPosition), the upper row the upper verse of the card read next
// (NextPosition). Its card list and its "<<" and ">>" buttons move the reading itself. Every
// value edited takes effect at once, since the reading prepares its clips from the working table;
// the saved copy, taken when the window opens and after each save, tells whether closing would
// lose anything.
//
// While an export runs or the studio is open, the windows act on nothing: after the per-kind part
// of their opening every call here returns at once, so no value changes and no preview starts
// while the player waits for an export that took the tables as they were when it started, or
// records a take.
#pragma once

#include "platform/window_handle.h"
#include "settings/adjustments.h"

enum {
    ADJUST_SAVE = 1,              // "保存"
    ADJUST_CLOSE = 2,             // "終了" (also Esc and the close box)
    ADJUST_LOWER_LABEL = 1251,    // "下の句:%3d %s"
    ADJUST_UPPER_LABEL = 1252,    // "上の句:%3d %s"
    ADJUST_LOWER_VALUE = 1253,    // edit: the lower verse's value
    ADJUST_UPPER_VALUE = 1254,    // edit: the upper verse's value
    ADJUST_LOWER_PREVIEW = 1255,  // "♪" of the lower row
    ADJUST_UPPER_PREVIEW = 1256,  // "♪" of the upper row
    ADJUST_LOWER_SCROLL = 1257,   // scroll bar: the lower verse's value x 10
    ADJUST_UPPER_SCROLL = 1258,   // scroll bar: the upper verse's value x 10
    ADJUST_CARDS = 1259,          // drop-down list of the active set's cards (sorting)
    ADJUST_CHANGE_ALL = 1260,     // check box "一括変更" (toggled by the program, not by itself)
    ADJUST_GROUP = 1261,          // group box, titled by kind
    ADJUST_BACK = 1262,           // "<<"
    ADJUST_FORWARD = 1263,        // ">>"
};

// Notification codes of the controls, with the values of the Win32 API.
enum {
    ADJUST_BUTTON_CLICKED = 0,      // BN_CLICKED
    ADJUST_LIST_SELECTED = 1,       // CBN_SELCHANGE
    ADJUST_EDIT_CHANGED = 0x0300,   // EN_CHANGE
};

// What a scroll bar asks for, with the values of the Win32 API's SB_* codes.
enum AdjustmentScrollRequest {
    SCROLL_LINE_LEFT = 0,
    SCROLL_LINE_RIGHT = 1,
    SCROLL_PAGE_LEFT = 2,
    SCROLL_PAGE_RIGHT = 3,
    SCROLL_THUMB_POSITION = 4,
    SCROLL_THUMB_TRACK = 5,
    SCROLL_LEFT_END = 6,
    SCROLL_RIGHT_END = 7,
    SCROLL_END = 8,
};

// The menu command of each kind: 1008 "音量調整(&A)", 1009 "音程調整(&P)", 1010 "速さ調整(&S)".
enum { ADJUSTMENT_FIRST_COMMAND = 1008 };
// Characters of an edit box read as its value.
enum { ADJUSTMENT_VALUE_TEXT_MAX = 30 };

// The opening of a window, first or again after a voice change: remembers the window as the
// kind's open window, gives both scroll bars the kind's range and position 0, grays the kind's
// menu item, moves the window (keeping its size) to its corner of the main window, sets its
// caption and group title and takes the working table as the saved copy. Then, unless an export
// runs, fills the card list with the active set's kimariji (each item keeping card - 1) and
// refreshes.
void adjustment_window_init(WindowHandle window, AdjustmentKind kind);
// Shows the pair the reading is about to play (the refresh message): settles NextPosition,
// labels both rows, sets the scroll bars and edit boxes from the table and selects the upper
// card in the list. Setting an edit box stores its shown, one-decimal value in the table, as
// its change notice does.
void adjustment_window_refresh(WindowHandle window, AdjustmentKind kind);
// A command of the window (control id and notification code): an edit box's change, the list's
// new selection, or a button: save, close, change-all, "<<", ">>" and the two previews.
void adjustment_window_command(WindowHandle window, AdjustmentKind kind, int id, int notification);
// A request of scroll bar 1257 or 1258 (other senders are ignored): moves it by the kind's steps
// and shows the new value in its row, or, with "一括変更" checked, shifts every value of the
// table by the change and refreshes.
void adjustment_window_scroll(WindowHandle window, AdjustmentKind kind, int scroll_bar, int request);
// Forgets the window as an open adjustment window (it has been destroyed).
void adjustment_window_destroyed(WindowHandle window);
// Brings the kind's window to the front when one is open; false when none is.
bool adjustment_window_bring_to_front(AdjustmentKind kind);
