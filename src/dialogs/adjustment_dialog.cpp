#include "dialogs/adjustment_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "cards/window_title.h"
#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/preview.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"

static_assert((int)ADJUSTMENT_WINDOWS == (int)ADJUSTMENT_KINDS, "one open window per kind");

// Whether the windows act on nothing now. They are modeless and stay usable under the modal
// export and studio windows.
static bool input_refused() { return !activity_allows(ACT_ADJUSTMENT_INPUT); }

// What differs between the three kinds.
struct AdjustmentKindSettings {
    const char* caption;
    const char* group_title;
    int scroll_limit;  // the scroll bars run from -limit to +limit (tenths of the unit)
    int page_step;     // a page step, in tenths
    bool right_edge;   // the window's top-left corner at the main window's right edge (else left)
    bool bottom_edge;  // ... and at its bottom edge (else top)
};

static const AdjustmentKindSettings KIND_SETTINGS[ADJUSTMENT_KINDS] = {
    {"音量調整", "音量 [単位: デシベル]", 240, 10, true, false},
    {"音程調整", "音程 [単位: 半音]", 40, 2, false, true},
    {"速さ調整", "速さ [単位: 2^(1/12)]", 40, 2, true, true},
};

static const char SAVE_QUESTION[] = "現在の設定を保存してもよろしいですか？";
static const char DISCARD_QUESTION[] = "設定を保存していません\r\n変更を破棄して終了してもよろしいですか？";
static const char INEXACT_TEXT_ERROR[] = "エラー:数値の入力に使えない文字が含まれています";

static bool valid_kind(AdjustmentKind kind) { return (int)kind >= 0 && (int)kind < (int)ADJUSTMENT_KINDS; }

// The card at a reading position as an index of the tables (0, the prelude poem, for a position
// with no card).
static size_t card_row(int32_t position)
{
    int32_t card = position_to_card(position);
    return card >= 0 && card < ADJUSTMENT_ROWS ? (size_t)card : 0;
}

// The value a row of the window stands for: the lower verse (element 1) of the card read last,
// or the upper verse (element 0) of the card read next.
static double& row_value(AdjustmentKind kind, bool lower)
{
    AdjustmentTable& table = g_working_tables[kind];
    // The tables always have their 101 rows once a voice is loaded; this only keeps an index
    // inside them whatever happens.
    if (table.size() < ADJUSTMENT_ROWS) table.resize(ADJUSTMENT_ROWS, {0.0, 0.0});
    return lower ? table[card_row(g_reading_position)][1] : table[card_row(g_next_position)][0];
}

// A value as the edit boxes show it, with one decimal. Wide enough for any double (309 digits
// before the point).
static std::string shown_value(double value)
{
    char text[400];
    snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The scroll position of a value: tenths, truncated toward zero. Held inside the int range
// before the conversion (a value such as 1e300 has no int form); the scroll bar then limits it
// to its own range. A value that is not a number stands at 0.
static int scroll_position_of(double value)
{
    double tenths = value * 10;
    if (std::isnan(tenths)) return 0;
    return (int)std::clamp(tenths, -1e9, 1e9);
}

// The number in an edit box: its first ADJUSTMENT_VALUE_TEXT_MAX characters read as atof reads
// them (no number: 0). A result that is not finite counts as no number, as in the adjustment
// files, so a table never holds an infinity or a NaN. False when the text has a character
// without a Shift-JIS form.
static bool edit_value(WindowHandle window, int edit, double* value)
{
    std::string text;
    if (!item_text(window, edit, &text)) return false;
    if (text.size() > ADJUSTMENT_VALUE_TEXT_MAX) text.resize(ADJUSTMENT_VALUE_TEXT_MAX);
    *value = parse_lenient_real(text.c_str());
    return true;
}

// An edit box's text changed (typed, or set by the window): its value goes into the table. A text
// that cannot be read exactly is refused and leaves the value as it was.
static void store_edit_value(WindowHandle window, AdjustmentKind kind, int edit)
{
    double value;
    if (!edit_value(window, edit, &value)) {
        message_box(window, INEXACT_TEXT_ERROR, "エラー", BOX_OK);
        return;
    }
    row_value(kind, edit == ADJUST_LOWER_VALUE) = value;
    // The next press reads the new value without preparing it.
    next_step_changed();
}

// Shows a value in an edit box. On Windows the box then reports its change, which stores the
// value shown; the same is done here so that the rule holds wherever the window runs.
static void show_edit_value(WindowHandle window, AdjustmentKind kind, int edit, double value)
{
    set_item_text(window, edit, shown_value(value).c_str());
    store_edit_value(window, kind, edit);
}

// Grays or enables the kind's menu command.
static void enable_kind_command(AdjustmentKind kind, bool enabled)
{
    menu_enable_item(ADJUSTMENT_FIRST_COMMAND + kind, enabled);
    menu_redraw();
}

// The card list: the kimariji of the active set's cards, each item keeping card - 1.
static void fill_card_list(WindowHandle window)
{
    list_clear(window, ADJUST_CARDS);
    for (int32_t card = 1; card <= CARD_COUNT; card++) {
        if (!card_in_set(card)) continue;
        int index = list_add(window, ADJUST_CARDS, kimariji_of(card));
        if (index >= 0) list_set_data(window, ADJUST_CARDS, index, card - 1);
    }
}

void adjustment_window_init(WindowHandle window, AdjustmentKind kind)
{
    if (!valid_kind(kind)) return;
    const AdjustmentKindSettings& settings = KIND_SETTINGS[kind];
    g_adjustment_windows[kind] = window;
    for (int bar : {ADJUST_LOWER_SCROLL, ADJUST_UPPER_SCROLL}) {
        scroll_set_range(window, bar, -settings.scroll_limit, settings.scroll_limit);
        scroll_set_position(window, bar, 0);
    }
    enable_kind_command(kind, false);
    WindowRect main = window_rect(main_window());
    move_window(window, settings.right_edge ? main.right : main.left, settings.bottom_edge ? main.bottom : main.top);
    set_window_text(window, settings.caption);
    set_item_text(window, ADJUST_GROUP, settings.group_title);
    g_saved_copies[kind] = g_working_tables[kind];
    if (input_refused()) return;
    fill_card_list(window);
    adjustment_window_refresh(window, kind);
}

// Selects the list item whose text is the kimariji (the first such; none found leaves no
// selection).
static void select_card(WindowHandle window, const char* kimariji)
{
    int count = list_count(window, ADJUST_CARDS);
    for (int i = 0; i < count; i++) {
        if (list_text(window, ADJUST_CARDS, i) == kimariji) {
            list_select(window, ADJUST_CARDS, i);
            return;
        }
    }
    list_select(window, ADJUST_CARDS, -1);
}

void adjustment_window_refresh(WindowHandle window, AdjustmentKind kind)
{
    if (!valid_kind(kind) || input_refused()) return;
    choose_next_position();
    int32_t lower = (int32_t)card_row(g_reading_position);
    int32_t upper = (int32_t)card_row(g_next_position);

    // Kimariji are at most 12 bytes.
    char label[64];
    if (lower == 0)
        snprintf(label, sizeof label, "%s", PRELUDE_KIMARIJI);
    else
        snprintf(label, sizeof label, "下の句:%3d %s", (int)lower, kimariji_of(lower));
    set_item_text(window, ADJUST_LOWER_LABEL, label);
    if (upper == 0)
        label[0] = '\0';
    else
        snprintf(label, sizeof label, "上の句:%3d %s", (int)upper, kimariji_of(upper));
    set_item_text(window, ADJUST_UPPER_LABEL, label);

    double lower_value = row_value(kind, true);
    double upper_value = row_value(kind, false);
    scroll_set_position(window, ADJUST_LOWER_SCROLL, scroll_position_of(lower_value));
    scroll_set_position(window, ADJUST_UPPER_SCROLL, scroll_position_of(upper_value));
    show_edit_value(window, kind, ADJUST_LOWER_VALUE, lower_value);
    show_edit_value(window, kind, ADJUST_UPPER_VALUE, upper_value);

    if (upper != 0) select_card(window, kimariji_of(upper));
}

void adjustment_window_scroll(WindowHandle window, AdjustmentKind kind, int scroll_bar, int request)
{
    if (!valid_kind(kind) || input_refused()) return;
    if (scroll_bar != ADJUST_LOWER_SCROLL && scroll_bar != ADJUST_UPPER_SCROLL) return;
    bool lower = scroll_bar == ADJUST_LOWER_SCROLL;
    int edit = lower ? ADJUST_LOWER_VALUE : ADJUST_UPPER_VALUE;
    double old_value;
    // A text that cannot be read exactly was never stored: the table still holds the row's value.
    if (!edit_value(window, edit, &old_value)) old_value = row_value(kind, lower);

    int minimum, maximum;
    scroll_range(window, scroll_bar, &minimum, &maximum);
    int position = scroll_position(window, scroll_bar);
    int step = KIND_SETTINGS[kind].page_step;
    int next;
    switch (request) {
    case SCROLL_LINE_LEFT: next = position - 1; break;
    case SCROLL_LINE_RIGHT: next = position + 1; break;
    case SCROLL_PAGE_LEFT: next = position - step; break;
    case SCROLL_PAGE_RIGHT: next = position + step; break;
    case SCROLL_THUMB_TRACK: next = scroll_track_position(window, scroll_bar); break;
    case SCROLL_LEFT_END: next = minimum; break;
    case SCROLL_RIGHT_END: next = maximum; break;
    default: next = position; break;
    }
    scroll_set_position(window, scroll_bar, next);
    // From the position as computed: a step past either end shows one step outside the range
    // until the end-of-scroll request brings back the scroll bar's own position.
    double value = next / 10.0;

    if (item_checked(window, ADJUST_CHANGE_ALL)) {
        // A value that the shift would take beyond the doubles (or a shift from a value shown
        // beyond them) stays as it was: the tables hold numbers only.
        double shift = value - old_value;
        for (auto& row : g_working_tables[kind])
            for (double& cell : row)
                if (std::isfinite(cell + shift)) cell += shift;
        adjustment_window_refresh(window, kind);
    } else {
        show_edit_value(window, kind, edit, value);
    }
}

// Moves the reading so that the card chosen in the list is read next (in sequential reading).
static void move_to_chosen_card(WindowHandle window)
{
    int index = list_selection(window, ADJUST_CARDS);
    if (index < 0) return;
    int32_t card = (int32_t)list_data(window, ADJUST_CARDS, index) + 1;
    int32_t position = card_to_position(card);
    g_reading_position = position < 0 ? 0 : position;
    update_title(g_reading_position);
    next_step_changed();
}

// "保存": asks, then writes the working table to the voice's file and takes it as saved. A
// failed write is reported and the changes stay unsaved, so that closing still asks before they
// are thrown away.
static void save_table(WindowHandle window, AdjustmentKind kind)
{
    if (message_box(window, SAVE_QUESTION, "確認", BOX_YESNO) != ANSWER_YES) return;
    if (save_adjustments(ADJUSTMENT_FILE_NAMES[kind], g_working_tables[kind], 0.0)) {
        g_saved_copies[kind] = g_working_tables[kind];
        return;
    }
    std::string text = std::string("エラー:[") + ADJUSTMENT_FILE_NAMES[kind] + "]を保存できませんでした";
    message_box(window, text.c_str(), "エラー", BOX_OK);
}

// Whether two tables hold the same values (a value that is not a number equals nothing).
static bool same_table(const AdjustmentTable& a, const AdjustmentTable& b)
{
    if (a.size() != b.size()) return false;
    for (size_t row = 0; row < a.size(); row++)
        for (size_t half = 0; half < 2; half++)
            if (!(a[row][half] == b[row][half])) return false;
    return true;
}

// "終了" and the close box: with unsaved changes, asks whether to discard them (No keeps the
// window open); then enables the menu command again and destroys the window.
static void close_window(WindowHandle window, AdjustmentKind kind)
{
    if (!same_table(g_working_tables[kind], g_saved_copies[kind])) {
        if (message_box(window, DISCARD_QUESTION, "確認", BOX_YESNO) != ANSWER_YES) return;
        g_working_tables[kind] = g_saved_copies[kind];
        next_step_changed();
    }
    enable_kind_command(kind, true);
    destroy_window(window);
    adjustment_window_destroyed(window);
}

void adjustment_window_command(WindowHandle window, AdjustmentKind kind, int id, int notification)
{
    if (!valid_kind(kind) || input_refused()) return;
    if (id == ADJUST_LOWER_VALUE || id == ADJUST_UPPER_VALUE) {
        if (notification == ADJUST_EDIT_CHANGED) store_edit_value(window, kind, id);
        return;
    }
    if (id == ADJUST_CARDS) {
        if (notification == ADJUST_LIST_SELECTED) move_to_chosen_card(window);
        return;
    }
    if (notification != ADJUST_BUTTON_CLICKED) return;
    switch (id) {
    case ADJUST_SAVE:
        save_table(window, kind);
        break;
    case ADJUST_CLOSE:
        close_window(window, kind);
        break;
    case ADJUST_CHANGE_ALL:
        check_item(window, ADJUST_CHANGE_ALL, !item_checked(window, ADJUST_CHANGE_ALL));
        break;
    case ADJUST_BACK:
        g_reading_position = std::max(g_reading_position - 1, 0);
        update_title(g_reading_position);
        next_step_changed();
        break;
    case ADJUST_FORWARD:
        g_reading_position = std::min(g_reading_position + 1, g_in_set_count);
        update_title(g_reading_position);
        next_step_changed();
        break;
    case ADJUST_LOWER_PREVIEW:
    case ADJUST_UPPER_PREVIEW:
        press_preview(id == ADJUST_LOWER_PREVIEW);
        break;
    }
}

void adjustment_window_destroyed(WindowHandle window)
{
    for (WindowHandle& open : g_adjustment_windows)
        if (open == window) open = nullptr;
}

bool adjustment_window_bring_to_front(AdjustmentKind kind)
{
    if (!valid_kind(kind) || !g_adjustment_windows[kind]) return false;
    bring_to_front(g_adjustment_windows[kind]);
    return true;
}
