// The rules of the card set editor (template 111): a window beside the main window in which the
// user adds, renames, redefines and deletes card sets, chooses the default set and counts the
// cards a kimariji text selects. It works on a copy of the sets: OK makes the copy the program's
// sets, rebuilds the set menu (activating the default set) and rewrites config.txt's card-set
// block; Cancel and the close box throw the copy away and change nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "cards/card_sets.h"
#include "platform/window_handle.h"

enum {
    SET_LIST = 1401,     // list box of the titles, in the order of the sets
    SET_ADD = 1402,      // "追加(&A)"
    SET_DELETE = 1403,   // "削除(&D)"
    SET_TITLE = 1404,    // title edit
    SET_TEXT = 1405,     // multi-line edit of the kimariji text
    SET_DEFAULT = 1406,  // "デフォルト" check box, toggled by the editor itself
    SET_COUNT = 1407,    // read-only count of the cards the text selects
    SET_CHECK = 1408,    // "チェック(&C)"

    // Notification codes the editor acts on (those of the Win32 controls).
    SET_NOTIFY_CLICKED = 0,              // a button was clicked
    SET_NOTIFY_SELECTION_CHANGED = 1,    // the list's selection changed
    SET_NOTIFY_KILL_FOCUS = 0x0200,      // an edit lost the keyboard focus

    // The most bytes of an edit's text that are read: a 2048-byte buffer less its terminator.
    SET_EDIT_TEXT_LIMIT = 2047,
    // The most bytes of a title shown in the list while it is being typed.
    SET_LIST_TEXT_LIMIT = 255,
};

// The open editor, or null.
extern WindowHandle g_set_editor;

// The editor's working state, between opening and closing.
extern std::vector<Fudaset> g_edit_sets;  // a copy of the sets, in the list's order
extern int32_t g_edit_selection;          // the set shown in the fields, or -1
extern int32_t g_edit_default_index;      // the working default set index

// When an editor is open, brings it to the front and returns true: one editor at a time, since
// there is one working copy of the sets.
bool raise_open_set_editor();
// Opening: copies the sets and the default index, fills the list and shows the set active in the
// main window.
void set_editor_init(WindowHandle dialog);
// A command of the window (control id and notification code).
void set_editor_command(WindowHandle dialog, int id, int notification);
// The window is being destroyed (by the editor itself, or with the main window): forgets it.
void set_editor_destroyed(WindowHandle dialog);

// Shows set `index` of the working copy in the fields.
void show_set(WindowHandle dialog, int32_t index);
// Copies the fields back into set `index` of the working copy and updates the working default.
// The fields must be readable (see the commands).
void store_set(WindowHandle dialog, int32_t index);

// No editor and no working state (tests).
void reset_set_editor();
