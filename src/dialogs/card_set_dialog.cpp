// The card set editor's rules: the working copy of the sets, the fields that show one of them,
// and the commands of the window.
#include "dialogs/card_set_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_set_file.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"

WindowHandle g_set_editor;
std::vector<Fudaset> g_edit_sets;
int32_t g_edit_selection = -1;
int32_t g_edit_default_index = 0;

// The dialog's own OK and Cancel commands (Esc and the close box report Cancel).
enum { DIALOG_OK = 1, DIALOG_CANCEL = 2 };

static const char NO_TITLE[] = "NO_NAME";
// The start of a set's line in config.txt as the reader sees it, blanks removed, before the title.
static const char LINE_HEAD[] = "FUDASET=0:";

void reset_set_editor()
{
    g_set_editor = nullptr;
    g_edit_sets.clear();
    g_edit_selection = -1;
    g_edit_default_index = 0;
}

// Whether the byte can follow a lead byte in a two-byte Shift-JIS character.
static bool sjis_trail_byte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The text as a 2048-byte buffer would hold it: up to its first NUL and at most `limit` bytes,
// with no character cut in two. A lead byte without its second byte (at the end, or before a byte
// that cannot follow it) is left out: no system text holds one, and in kimariji text the lone lead
// byte of a hiragana would begin every kimariji of its row.
static std::string whole_characters(const std::string& text, size_t limit)
{
    size_t size = strnlen(text.c_str(), text.size());
    std::string kept;
    for (size_t at = 0; at < size;) {
        unsigned char c = (unsigned char)text[at];
        size_t length = 1;
        if (sjis_lead_byte(c)) {
            if (at + 1 >= size || !sjis_trail_byte((unsigned char)text[at + 1])) {
                at++;
                continue;
            }
            length = 2;
        }
        if (kept.size() + length > limit) break;
        kept.append(text, at, length);
        at += length;
    }
    return kept;
}

// The longest a title may be stored, in bytes, beside a kimariji text of `text_bytes` bytes, so
// that the set's line in config.txt reads back whole.
static size_t set_title_limit(size_t text_bytes)
{
    // read_compact_line ends a line of COMPACT_LINE_MAX - 1 kept characters with whatever byte
    // comes next, the line feed included, so the kept characters stay below that: the line feed
    // then ends the line as usual. The 1 is the colon between title and text.
    size_t room = COMPACT_LINE_MAX - 2;
    size_t used = strlen(LINE_HEAD) + 1 + text_bytes;
    return used < room ? room - used : 0;
}

// The title as it is stored, from whole characters: the bytes config.txt's reader would drop or
// take for a separator or a comment (blanks, line ends, ":" and "/") become "_", and it is cut,
// on a character boundary, to `limit` bytes. Empty, it becomes "NO_NAME".
static std::string stored_title(const std::string& typed, size_t limit)
{
    std::string title;
    for (size_t at = 0; at < typed.size();) {
        unsigned char c = (unsigned char)typed[at];
        size_t length = sjis_lead_byte(c) && at + 1 < typed.size() ? 2 : 1;
        if (title.size() + length > limit) break;
        if (length == 1 && (c == ':' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'))
            title += '_';
        else
            title.append(typed, at, length);
        at += length;
    }
    return title.empty() ? std::string(NO_TITLE) : title;
}

// Reads an edit's text as the editor keeps it, cut to `limit` bytes; false (the text unread)
// when it holds a character without a Shift-JIS form.
static bool read_edit(WindowHandle dialog, int item, size_t limit, std::string* text)
{
    std::string typed;
    if (!item_text(dialog, item, &typed)) return false;
    *text = whole_characters(typed, limit);
    return true;
}

// Whether both fields can be read exactly; tells the user when not. Any stand-in for the
// character would store another title, or select other cards, than the user typed.
static bool fields_readable(WindowHandle dialog)
{
    std::string text;
    if (read_edit(dialog, SET_TITLE, SET_EDIT_TEXT_LIMIT, &text) && read_edit(dialog, SET_TEXT, SET_EDIT_TEXT_LIMIT, &text))
        return true;
    message_box(dialog,
                "シフトJISで表せない文字が含まれているため、札セットを記録できません。\r\n"
                "その文字を消してから、もう一度操作してください。",
                "エラー", BOX_OK);
    return false;
}

static bool valid_index(int32_t index) { return index >= 0 && (size_t)index < g_edit_sets.size(); }

void show_set(WindowHandle dialog, int32_t index)
{
    if (!valid_index(index)) return;
    const Fudaset& set = g_edit_sets[(size_t)index];
    set_item_text(dialog, SET_TITLE, set.title.c_str());
    set_item_text(dialog, SET_TEXT, set.kimariji_text.c_str());
    check_item(dialog, SET_DEFAULT, index == g_edit_default_index);
    set_item_read_only(dialog, SET_TITLE, set.locked);
    set_item_read_only(dialog, SET_TEXT, set.locked);
    char count[16];
    snprintf(count, sizeof count, "%d", (int)parse_kimariji_list(set.kimariji_text.c_str(), nullptr));
    set_item_text(dialog, SET_COUNT, count);
}

void store_set(WindowHandle dialog, int32_t index)
{
    if (!valid_index(index)) return;
    std::string typed_title, typed_text;
    read_edit(dialog, SET_TITLE, SET_EDIT_TEXT_LIMIT, &typed_title);
    read_edit(dialog, SET_TEXT, SET_EDIT_TEXT_LIMIT, &typed_text);
    int32_t flags[CARD_COUNT + 1] = {};
    parse_kimariji_list(typed_text.c_str(), flags);
    Fudaset& set = g_edit_sets[(size_t)index];
    format_kimariji_list(set.kimariji_text, flags);
    // The title goes with its text on one line of config.txt, which must read back whole.
    set.title = stored_title(typed_title, set_title_limit(set.kimariji_text.size()));
    if (item_checked(dialog, SET_DEFAULT))
        g_edit_default_index = index;
    else if (g_edit_default_index == index)
        g_edit_default_index = 0;
}

// A new selection of the list, by the user or by the editor: the set shown until now is stored
// and the selected one shown. When the fields cannot be stored, the selection goes back to the
// set shown, which keeps its fields for the user to correct.
static void selection_changed(WindowHandle dialog)
{
    if (g_edit_selection >= 0) {
        if (!fields_readable(dialog)) {
            list_select(dialog, SET_LIST, g_edit_selection);
            return;
        }
        store_set(dialog, g_edit_selection);
    }
    g_edit_selection = list_selection(dialog, SET_LIST);
    show_set(dialog, g_edit_selection);
}

// Selects an item as the editor's own choice, handled as the user's selection would be.
static void select_item(WindowHandle dialog, int32_t index)
{
    list_select(dialog, SET_LIST, index);
    selection_changed(dialog);
}

bool raise_open_set_editor()
{
    if (!g_set_editor) return false;
    bring_to_front(g_set_editor);
    return true;
}

void set_editor_init(WindowHandle dialog)
{
    g_set_editor = dialog;
    g_edit_selection = -1;
    g_edit_sets = g_fudaset_list;
    // The default the editor shows is the set start-up activates: a hand-edited index that names
    // no set stands for the first one.
    g_edit_default_index = g_settings.default_fudaset_index;
    if (!valid_index(g_edit_default_index)) g_edit_default_index = 0;
    list_clear(dialog, SET_LIST);
    for (const Fudaset& set : g_edit_sets) list_insert(dialog, SET_LIST, -1, set.title.c_str());
    int32_t shown = valid_index(g_active_set_index) ? g_active_set_index : 0;
    if (valid_index(shown)) select_item(dialog, shown);
}

// 追加: a new, empty, editable set at the end, selected (the set shown until now is stored).
static void add_set(WindowHandle dialog)
{
    if (g_edit_selection >= 0 && !fields_readable(dialog)) return;
    char title[32];
    snprintf(title, sizeof title, "新規%d", (int)g_edit_sets.size());
    g_edit_sets.push_back({title, "", false});
    list_insert(dialog, SET_LIST, -1, title);
    select_item(dialog, (int32_t)g_edit_sets.size() - 1);
}

// 削除: the set shown goes, unstored; the set above it (or the new first one) is shown. Locked
// sets stay, and so does the last set, so that the sets are never empty.
static void delete_set(WindowHandle dialog)
{
    int32_t removed = g_edit_selection;
    if (!valid_index(removed)) return;
    if (g_edit_sets[(size_t)removed].locked) {
        message_box(dialog, "この札セットは削除できません．", "エラー", BOX_OK);
        return;
    }
    if (g_edit_sets.size() == 1) {
        message_box(dialog, "札セットが一つしかないため、削除できません．", "エラー", BOX_OK);
        return;
    }
    g_edit_sets.erase(g_edit_sets.begin() + removed);
    list_delete(dialog, SET_LIST, removed);
    // The default keeps naming the same set; when that set is the one removed, the first set
    // becomes the default.
    if (g_edit_default_index > removed)
        g_edit_default_index--;
    else if (g_edit_default_index == removed)
        g_edit_default_index = 0;
    g_edit_selection = -1;
    select_item(dialog, removed > 0 ? removed - 1 : 0);
}

// The title edit lost the focus: the list shows the title as typed (the set keeps its stored
// title until it is stored). A title the list could only show with stand-ins is left for the
// next store to refuse.
static void title_left(WindowHandle dialog)
{
    if (!valid_index(g_edit_selection)) return;
    std::string title;
    if (!read_edit(dialog, SET_TITLE, SET_LIST_TEXT_LIMIT, &title)) return;
    list_delete(dialog, SET_LIST, g_edit_selection);
    list_insert(dialog, SET_LIST, g_edit_selection, title.c_str());
    list_select(dialog, SET_LIST, g_edit_selection);
}

// チェック: the typed text becomes the set's text as typed; the count of its cards is shown and
// the text replaced by its shortest form.
static void check_text(WindowHandle dialog)
{
    if (!valid_index(g_edit_selection)) return;
    std::string text;
    if (!read_edit(dialog, SET_TEXT, SET_EDIT_TEXT_LIMIT, &text)) {
        message_box(dialog,
                    "シフトJISで表せない文字が含まれているため、札を数えられません。\r\n"
                    "その文字を消してから、もう一度チェックを押してください。",
                    "エラー", BOX_OK);
        return;
    }
    g_edit_sets[(size_t)g_edit_selection].kimariji_text = text;
    int32_t flags[CARD_COUNT + 1] = {};
    char count[16];
    snprintf(count, sizeof count, "%d", (int)parse_kimariji_list(text.c_str(), flags));
    set_item_text(dialog, SET_COUNT, count);
    std::string shortest;
    format_kimariji_list(shortest, flags);
    set_item_text(dialog, SET_TEXT, shortest.c_str());
}

// Ends the editor: the window goes and so does the working copy.
static void close_editor(WindowHandle dialog)
{
    // Forgotten first: the window's destruction may still report its controls (a focus lost).
    reset_set_editor();
    destroy_window(dialog);
}

// OK: the working copy becomes the program's sets and default, the menu is rebuilt (making the
// default set active) and config.txt's card-set block rewritten.
static void accept_sets(WindowHandle dialog)
{
    // Not while an export runs or the studio is open; the editor stays open so that OK can be
    // pressed again then.
    ActivityRule rule = current_rule(ACT_SET_CHANGES);
    if (rule.answer != ACTIVITY_ALLOWS) {
        message_box(dialog, rule.refusal, "エラー", BOX_OK);
        return;
    }
    if (valid_index(g_edit_selection)) {
        if (!fields_readable(dialog)) return;
        store_set(dialog, g_edit_selection);
    }
    g_fudaset_list = g_edit_sets;
    g_settings.default_fudaset_index = g_edit_default_index;
    remove_set_menu();
    build_set_menu();
    next_step_changed();
    save_card_sets();
    close_editor(dialog);
}

void set_editor_command(WindowHandle dialog, int id, int notification)
{
    // A closed editor's window may still report while it is destroyed.
    if (dialog != g_set_editor) return;
    switch (id) {
    case SET_LIST:
        if (notification == SET_NOTIFY_SELECTION_CHANGED) selection_changed(dialog);
        break;
    case SET_ADD:
        if (notification == SET_NOTIFY_CLICKED) add_set(dialog);
        break;
    case SET_DELETE:
        if (notification == SET_NOTIFY_CLICKED) delete_set(dialog);
        break;
    case SET_TITLE:
        if (notification == SET_NOTIFY_KILL_FOCUS) title_left(dialog);
        break;
    case SET_DEFAULT:
        if (notification == SET_NOTIFY_CLICKED) check_item(dialog, SET_DEFAULT, !item_checked(dialog, SET_DEFAULT));
        break;
    case SET_CHECK:
        if (notification == SET_NOTIFY_CLICKED) check_text(dialog);
        break;
    case DIALOG_OK:
        if (notification == SET_NOTIFY_CLICKED) accept_sets(dialog);
        break;
    case DIALOG_CANCEL:
        if (notification == SET_NOTIFY_CLICKED) close_editor(dialog);
        break;
    }
}

void set_editor_destroyed(WindowHandle dialog)
{
    if (dialog == g_set_editor) reset_set_editor();
}
