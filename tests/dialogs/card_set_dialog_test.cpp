// The card set editor: opening on the active set, adding, deleting, the title and text fields,
// the default set, チェック, OK (sets, default, menu, active set, config.txt) and Cancel (nothing
// changes), and input that cannot be stored as typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "dialogs/card_set_dialog.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/controls.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "reading/export.h"
#include "reading/reading_activity.h"
#include "settings/config_file.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"

namespace {

const WindowHandle EDITOR = (WindowHandle)0x111;
enum { ID_OK = 1, ID_CANCEL = 2, CLICKED = 0, SELECTION_CHANGED = 1, KILL_FOCUS = 0x0200 };

// Every card, the twenty red cards, and the sixteen cards beginning with あ; the first locked.
const std::vector<Fudaset> THREE_SETS = {
    {"全札", "む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か,み,た,こ,お,わ,な,あ", true},
    {"赤札", "赤", false},
    {"あ札", "あ", false},
};

const char CONFIG[] =
    "THRESHOLD = 0.02\r\n"
    "//fudaset_begin\r\n"
    "DEFAULT_FUDASET_INDEX = 1\r\n"
    "FUDASET = 1:全札:む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か,み,た,こ,お,わ,な,あ\r\n"
    "FUDASET = 0:赤札:赤\r\n"
    "FUDASET = 0:あ札:あ\r\n"
    "//fudaset_end\r\n";

// The program after its start with these sets (default `default_index`), config.txt beside it,
// `active` chosen in the menu, and the editor opened.
void open_editor(const char* folder, const std::vector<Fudaset>& sets = THREE_SETS, int32_t default_index = 1,
                 int32_t active = 1, const std::string& config = CONFIG)
{
    reset_program_state(folder);
    reset_set_editor();
    headless_menu() = main_menu_template();
    g_fudaset_list = sets;
    g_settings.default_fudaset_index = default_index;
    build_set_menu();
    if (active != g_active_set_index) choose_set_command(COMMAND_FIRST_SET + active);
    write_text(g_app_paths.config_path, config);
    set_editor_init(EDITOR);
}

void click(int id) { set_editor_command(EDITOR, id, CLICKED); }
// The user selects a list item.
void select_set(int index)
{
    list_select(EDITOR, SET_LIST, index);
    set_editor_command(EDITOR, SET_LIST, SELECTION_CHANGED);
}
void type_title(const std::string& text, bool exact = true) { headless_type(EDITOR, SET_TITLE, text, exact); }
void type_text(const std::string& text, bool exact = true) { headless_type(EDITOR, SET_TEXT, text, exact); }
void leave_title() { set_editor_command(EDITOR, SET_TITLE, KILL_FOCUS); }

// Shift-JIS texts (the literals of this file) as UTF-8, for readable comparisons.
std::vector<std::string> u8s(const std::vector<std::string>& sjis)
{
    std::vector<std::string> out;
    for (const std::string& text : sjis) out.push_back(u8(text));
    return out;
}

const HeadlessControl& control(int id) { return headless_control(EDITOR, id); }
std::string field(int id) { return u8(control(id).text); }

// The list's items as UTF-8, the selected one marked "*".
std::vector<std::string> list_items()
{
    std::vector<std::string> items;
    const HeadlessControl& list = control(SET_LIST);
    for (size_t i = 0; i < list.items.size(); i++) items.push_back(u8(list.items[i].text) + ((int)i == list.selection ? "*" : ""));
    return items;
}

// The set items of the menu as "title" or "title*" (checked), with their commands checked too.
std::vector<std::string> menu_sets()
{
    std::vector<std::string> items;
    int command = COMMAND_FIRST_SET;
    for (const HeadlessMenuItem& item : headless_menu()[1].popup[0].popup) {
        if (item.separator || item.command == COMMAND_SET_EDITOR || item.command == 1004) continue;
        EXPECT_EQ(item.command, command++);
        items.push_back(u8(item.text) + (item.checked ? "*" : ""));
    }
    return items;
}

std::vector<std::string> titles(const std::vector<Fudaset>& sets)
{
    std::vector<std::string> out;
    for (const Fudaset& set : sets) out.push_back(u8(set.title));
    return out;
}

std::vector<std::string> texts(const std::vector<Fudaset>& sets)
{
    std::vector<std::string> out;
    for (const Fudaset& set : sets) out.push_back(u8(set.kimariji_text));
    return out;
}

std::vector<int32_t> active_cards()
{
    std::vector<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (g_in_set_flags[card]) cards.push_back(card);
    return cards;
}

std::vector<std::string> box_texts()
{
    std::vector<std::string> texts;
    for (const ShownBox& box : headless_shown_boxes()) {
        EXPECT_EQ(box.owner, EDITOR);
        EXPECT_EQ(box.caption, "エラー");
        EXPECT_EQ(box.style, unsigned(BOX_OK));
        texts.push_back(u8(box.text));
    }
    return texts;
}

bool sets_equal(const std::vector<Fudaset>& a, const std::vector<Fudaset>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].title != b[i].title || a[i].kimariji_text != b[i].kimariji_text || a[i].locked != b[i].locked) return false;
    return true;
}

// Reads config.txt again as the next start would.
void reload_config()
{
    reset_settings();
    g_fudaset_list.clear();
    load_config();
}

// --- Opening and showing a set ----------------------------------------------------------------

TEST(CardSetEditor, OpensOnTheSetActiveInTheMainWindow)
{
    // The default is 赤札, but あ札 was chosen from the menu: the editor shows あ札.
    open_editor("editor-open", THREE_SETS, 1, 2);
    EXPECT_EQ(g_set_editor, EDITOR);
    EXPECT_EQ(list_items(), u8s({"全札", "赤札", "あ札*"}));
    EXPECT_EQ(g_edit_selection, 2);
    EXPECT_EQ(g_edit_default_index, 1);
    EXPECT_EQ(field(SET_TITLE), u8("あ札"));
    EXPECT_EQ(field(SET_TEXT), u8("あ"));
    EXPECT_EQ(field(SET_COUNT), u8("16"));
    EXPECT_FALSE(control(SET_DEFAULT).checked);
    EXPECT_FALSE(control(SET_TITLE).read_only);
    EXPECT_FALSE(control(SET_TEXT).read_only);

    // The default set carries the check mark; a locked set's fields cannot be edited.
    struct {
        int index;
        const char* title;
        const char* count;
        bool is_default, locked;
    } cases[] = {{1, "赤札", "20", true, false}, {0, "全札", "100", false, true}, {2, "あ札", "16", false, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.index);
        select_set(c.index);
        EXPECT_EQ(g_edit_selection, c.index);
        EXPECT_EQ(field(SET_TITLE), u8(c.title));
        EXPECT_EQ(field(SET_COUNT), u8(c.count));
        EXPECT_EQ(control(SET_DEFAULT).checked, c.is_default);
        EXPECT_EQ(control(SET_TITLE).read_only, c.locked);
        EXPECT_EQ(control(SET_TEXT).read_only, c.locked);
    }
    EXPECT_TRUE(headless_shown_boxes().empty());
    // Showing and storing sets unchanged changes nothing but the stored form of their texts.
    EXPECT_EQ(titles(g_edit_sets), titles(THREE_SETS));
    EXPECT_EQ(texts(g_edit_sets)[1], u8("ふ,うら,つく,しの,もろ,やまざ,よのなかよ,かく,かぜを,たか,たご,たち,たれ,こぬ,おと,なが,なげけ,あきの,ありま"));
}

TEST(CardSetEditor, DefaultIndexThatNamesNoSetShowsTheFirstSetAsDefault)
{
    // Start-up activated the first set for such an index, so that is the default the editor shows,
    // and what OK saves.
    for (int32_t index : {3, -1, 100}) {
        SCOPED_TRACE(index);
        open_editor("editor-bad-default", THREE_SETS, index, 0);
        EXPECT_EQ(g_edit_default_index, 0);
        EXPECT_TRUE(control(SET_DEFAULT).checked);
        click(ID_OK);
        EXPECT_EQ(g_settings.default_fudaset_index, 0);
    }
}

TEST(CardSetEditor, ASecondOpeningBringsTheOpenEditorToTheFront)
{
    reset_program_state("editor-twice");
    reset_set_editor();
    EXPECT_FALSE(raise_open_set_editor());
    open_editor("editor-twice");
    select_set(2);
    type_title("途中");
    EXPECT_TRUE(raise_open_set_editor());
    EXPECT_EQ(headless_fronts(), (std::vector<WindowHandle>{EDITOR}));
    // The working state is the open editor's, untouched.
    EXPECT_EQ(field(SET_TITLE), u8("途中"));
    EXPECT_EQ(g_edit_selection, 2);

    click(ID_CANCEL);
    EXPECT_FALSE(raise_open_set_editor());
    EXPECT_EQ(headless_fronts().size(), 1u);
}

// --- Adding, editing, checking -----------------------------------------------------------------

TEST(CardSetEditor, AddingAppendsANumberedEmptySetAndStoresTheOneShown)
{
    open_editor("editor-add");
    type_title("赤い札");
    click(SET_ADD);
    EXPECT_EQ(list_items(), u8s({"全札", "赤札", "あ札", "新規3*"}));
    EXPECT_EQ(g_edit_selection, 3);
    EXPECT_EQ(field(SET_TITLE), u8("新規3"));
    EXPECT_EQ(field(SET_TEXT), u8(""));
    EXPECT_EQ(field(SET_COUNT), u8("0"));
    EXPECT_FALSE(control(SET_DEFAULT).checked);
    EXPECT_FALSE(control(SET_TITLE).read_only);
    EXPECT_FALSE(control(SET_TEXT).read_only);
    ASSERT_EQ(g_edit_sets.size(), 4u);
    EXPECT_FALSE(g_edit_sets[3].locked);
    // The set shown before was stored on the way.
    EXPECT_EQ(u8(g_edit_sets[1].title), u8("赤い札"));

    click(SET_ADD);
    EXPECT_EQ(list_items().back(), u8("新規4*"));
}

TEST(CardSetEditor, CheckCountsTheTextAndShowsItsShortestForm)
{
    open_editor("editor-check");
    select_set(2);
    type_text("あき あさ,赤");
    click(SET_CHECK);
    // The twenty red cards (あきの among them) and あきかぜ and the three あさ cards.
    EXPECT_EQ(field(SET_COUNT), u8("24"));
    const char shortest[] = "ふ,うら,つく,しの,もろ,やまざ,よのなかよ,かく,かぜを,たか,たご,たち,たれ,こぬ,おと,なが,なげけ,あき,あさ,ありま";
    EXPECT_EQ(field(SET_TEXT), u8(shortest));
    // The set holds the text as typed until it is stored.
    EXPECT_EQ(u8(g_edit_sets[2].kimariji_text), u8("あき あさ,赤"));

    select_set(0);
    select_set(2);
    EXPECT_EQ(field(SET_TEXT), u8(shortest));
    EXPECT_EQ(field(SET_COUNT), u8("24"));
    EXPECT_EQ(u8(g_edit_sets[2].kimariji_text), u8(shortest));
}

TEST(CardSetEditor, StoredTextIsShortestAndTokensThatMatchNothingVanish)
{
    struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"あき\r\nあさ", "あき,あさ"},
        {"一", "む,す,め,ふ,さ,ほ,せ"},
        {"xyz", ""},
        {"", ""},
        {"あきの あきの xyz", "あきの"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(u8(c.typed));
        open_editor("editor-store-text");
        select_set(2);
        type_text(c.typed);
        select_set(1);
        EXPECT_EQ(u8(g_edit_sets[2].kimariji_text), u8(c.stored));
    }
}

TEST(CardSetEditor, TitlesAreStoredWithoutWhatConfigTxtWouldLose)
{
    // ":" separates the title from the text, "//" begins a comment and blanks are dropped when
    // config.txt is read, so each becomes "_"; a full-width space is an ordinary character.
    struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"my set:1", "my_set_1"},
        {"", "NO_NAME"},
        {"赤//青", "赤__青"},
        {"http://x", "http___x"},
        {"a\tb\r\nc", "a_b__c"},
        {"　全角　", "　全角　"},
        {"ソ表:予定", "ソ表_予定"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(u8(c.typed));
        open_editor("editor-title");
        select_set(2);
        type_title(c.typed);
        leave_title();
        // The list shows the title as typed, until the editor is opened again.
        EXPECT_EQ(list_items()[2], u8(c.typed) + "*");
        select_set(1);
        EXPECT_EQ(u8(g_edit_sets[2].title), u8(c.stored));
        EXPECT_EQ(list_items()[2], u8(c.typed));
        click(ID_OK);
        EXPECT_EQ(menu_sets()[2], u8(c.stored));
    }
}

TEST(CardSetEditor, TitleShownInTheListIsCutAt255BytesOnACharacterBoundary)
{
    struct {
        std::string typed;
        size_t shown;
    } cases[] = {
        {std::string(300, 'a'), 255},
        {std::string(254, 'a') + "あい", 254},
        {std::string(253, 'a') + "あい", 255},
        {"ab\x82", 2},  // a lead byte without its second byte
    };
    for (auto& c : cases) {
        open_editor("editor-title-list");
        type_title(c.typed);
        leave_title();
        EXPECT_EQ(control(SET_LIST).items[1].text, c.typed.substr(0, c.shown));
        EXPECT_EQ(control(SET_LIST).selection, 1);
    }
}

// --- The default set ----------------------------------------------------------------------------

TEST(CardSetEditor, DefaultBoxTogglesAndDecidesTheDefaultOnStore)
{
    open_editor("editor-default");
    EXPECT_TRUE(control(SET_DEFAULT).checked);
    click(SET_DEFAULT);
    EXPECT_FALSE(control(SET_DEFAULT).checked);
    click(SET_DEFAULT);
    EXPECT_TRUE(control(SET_DEFAULT).checked);

    // Checked on another set: that set becomes the default when it is stored.
    select_set(2);
    click(SET_DEFAULT);
    select_set(0);
    EXPECT_EQ(g_edit_default_index, 2);
    EXPECT_FALSE(control(SET_DEFAULT).checked);
    select_set(1);
    EXPECT_FALSE(control(SET_DEFAULT).checked);

    // Unchecked on the default set: set 0 becomes the default.
    select_set(2);
    EXPECT_TRUE(control(SET_DEFAULT).checked);
    click(SET_DEFAULT);
    click(ID_OK);
    EXPECT_EQ(g_settings.default_fudaset_index, 0);
    EXPECT_EQ(g_active_set_index, 0);
    EXPECT_EQ(menu_sets(), u8s({"全札*", "赤札", "あ札"}));
}

// --- Deleting -----------------------------------------------------------------------------------

TEST(CardSetEditor, DeletingShowsTheSetAboveAndKeepsTheDefaultOnItsSet)
{
    const std::vector<Fudaset> sets = {{"A", "む", false}, {"B", "す", false}, {"C", "め", false}, {"D", "ふ", false}};
    struct Case {
        int32_t deleted;
        int32_t default_before;
        std::vector<std::string> items;  // after the deletion
        int32_t default_after;
    } cases[] = {
        // The first set: the new first set is shown.
        {0, 2, {"B*", "C", "D"}, 1},
        // Any other: the set above it.
        {2, 0, {"A", "B*", "D"}, 0},
        {3, 1, {"A", "B", "C*"}, 1},
        // The default set itself: the first set becomes the default.
        {1, 1, {"A*", "C", "D"}, 0},
        {3, 3, {"A", "B", "C*"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        open_editor("editor-delete", sets, c.default_before, c.deleted);
        // Changes to the deleted set are not stored anywhere.
        type_title("消える");
        type_text("あ");
        click(SET_DELETE);
        EXPECT_EQ(list_items(), c.items);
        EXPECT_EQ(g_edit_default_index, c.default_after);
        ASSERT_EQ(g_edit_sets.size(), 3u);
        int32_t shown = c.deleted > 0 ? c.deleted - 1 : 0;
        EXPECT_EQ(g_edit_selection, shown);
        EXPECT_EQ(control(SET_DEFAULT).checked, shown == c.default_after);
        EXPECT_EQ(field(SET_TITLE), u8(g_edit_sets[(size_t)shown].title));
        std::vector<std::string> kept;
        for (const Fudaset& set : g_edit_sets) {
            EXPECT_NE(u8(set.title), u8("消える"));
            kept.push_back(u8(set.title));
        }
        click(ID_OK);
        EXPECT_EQ(g_settings.default_fudaset_index, c.default_after);
        EXPECT_EQ(titles(g_fudaset_list), kept);
        EXPECT_EQ(g_active_set_index, c.default_after);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

TEST(CardSetEditor, LockedSetAndTheLastSetAreNotDeleted)
{
    open_editor("editor-delete-locked", THREE_SETS, 1, 0);
    click(SET_DELETE);
    EXPECT_EQ(box_texts(), u8s({"この札セットは削除できません．"}));
    EXPECT_EQ(list_items(), u8s({"全札*", "赤札", "あ札"}));
    EXPECT_EQ(g_edit_sets.size(), 3u);
    EXPECT_EQ(g_edit_selection, 0);

    // Down to one set, which stays: the sets are never empty.
    open_editor("editor-delete-last", {{"A", "む", false}, {"B", "す", false}}, 0, 1);
    click(SET_DELETE);
    EXPECT_EQ(list_items(), u8s({"A*"}));
    click(SET_DELETE);
    EXPECT_EQ(box_texts(), u8s({"札セットが一つしかないため、削除できません．"}));
    EXPECT_EQ(list_items(), u8s({"A*"}));
    EXPECT_EQ(g_edit_selection, 0);
    EXPECT_EQ(field(SET_TITLE), u8("A"));
}

// --- OK and Cancel ------------------------------------------------------------------------------

TEST(CardSetEditor, OkReplacesTheSetsRebuildsTheMenuActivatesTheDefaultAndSaves)
{
    open_editor("editor-ok", THREE_SETS, 1, 2);
    g_reading_position = 12;
    // Rename 赤札, add a set of the one-syllable cards and make it the default.
    select_set(1);
    type_title("赤い札");
    click(SET_ADD);
    type_title("一字 決まり");
    type_text("一");
    click(SET_DEFAULT);
    click(ID_OK);

    EXPECT_TRUE(headless_window_destroyed(EDITOR));
    EXPECT_EQ(g_set_editor, nullptr);
    EXPECT_EQ(titles(g_fudaset_list), u8s({"全札", "赤い札", "あ札", "一字_決まり"}));
    EXPECT_EQ(texts(g_fudaset_list)[3], u8("む,す,め,ふ,さ,ほ,せ"));
    EXPECT_TRUE(g_fudaset_list[0].locked);
    EXPECT_EQ(g_settings.default_fudaset_index, 3);
    // The default set is active, whatever was chosen before, and the menu lists the sets in order.
    EXPECT_EQ(g_active_set_index, 3);
    EXPECT_EQ(active_cards(), (std::vector<int32_t>{18, 22, 57, 70, 77, 81, 87}));
    EXPECT_EQ(menu_sets(), u8s({"全札", "赤い札", "あ札", "一字_決まり*"}));
    EXPECT_EQ(window_title(), u8("ひなれこた ( 0 / 7 ) 一字_決まり"));
    // config.txt: the other lines kept, the block rewritten.
    EXPECT_EQ(u8(read_text(g_app_paths.config_path)),
              u8("THRESHOLD = 0.02\r\n"
                 "//fudaset_begin\r\n"
                 "DEFAULT_FUDASET_INDEX = 3\r\n"
                 "FUDASET = 1:全札:む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か,み,た,こ,お,わ,な,あ\r\n"
                 "FUDASET = 0:赤い札:ふ,うら,つく,しの,もろ,やまざ,よのなかよ,かく,かぜを,たか,たご,たち,たれ,こぬ,おと,なが,"
                 "なげけ,あきの,ありま\r\n"
                 "FUDASET = 0:あ札:あ\r\n"
                 "FUDASET = 0:一字_決まり:む,す,め,ふ,さ,ほ,せ\r\n"
                 "//fudaset_end\r\n"));
    EXPECT_TRUE(headless_shown_boxes().empty());

    // The next start reads the same sets and default.
    std::vector<Fudaset> saved = g_fudaset_list;
    reload_config();
    EXPECT_TRUE(sets_equal(g_fudaset_list, saved));
    EXPECT_EQ(g_settings.default_fudaset_index, 3);

    // A window that reports after the editor has closed changes nothing.
    set_editor_command(EDITOR, SET_ADD, CLICKED);
    set_editor_command(EDITOR, SET_TITLE, KILL_FOCUS);
    EXPECT_TRUE(g_edit_sets.empty());
}

TEST(CardSetEditor, CancelAndTheWindowsEndChangeNothing)
{
    // Cancel (also Esc and the close box) and a window destroyed with the main window.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "destroyed");
        open_editor("editor-cancel", THREE_SETS, 1, 2);
        Bytes config = read_bytes(g_app_paths.config_path);
        std::vector<int32_t> cards = active_cards();
        std::vector<std::string> menu = menu_sets();
        std::string title = window_title();

        select_set(1);
        type_title("変更");
        type_text("む");
        click(SET_DEFAULT);
        click(SET_ADD);
        click(SET_DEFAULT);
        select_set(2);
        click(SET_DELETE);
        click(SET_CHECK);
        if (cancel) {
            click(ID_CANCEL);
            EXPECT_TRUE(headless_window_destroyed(EDITOR));
        } else {
            set_editor_destroyed(EDITOR);
        }

        EXPECT_EQ(g_set_editor, nullptr);
        EXPECT_TRUE(sets_equal(g_fudaset_list, THREE_SETS));
        EXPECT_EQ(g_settings.default_fudaset_index, 1);
        EXPECT_EQ(g_active_set_index, 2);
        EXPECT_EQ(active_cards(), cards);
        EXPECT_EQ(menu_sets(), menu);
        EXPECT_EQ(window_title(), title);
        EXPECT_EQ(read_bytes(g_app_paths.config_path), config);
        EXPECT_FALSE(path_exists(user_file_temporary_path(g_app_paths.config_path).c_str()));
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

TEST(CardSetEditor, OkWaitsForARunningExport)
{
    // The export's thread reads the active cards and the position: OK must not change them
    // under it.
    open_editor("editor-export", THREE_SETS, 1, 1);
    Bytes config = read_bytes(g_app_paths.config_path);
    std::vector<int32_t> cards = active_cards();
    g_reading_position = 30;
    select_set(2);
    click(SET_DEFAULT);
    set_reading_hold(HOLD_EXPORT, true);
    click(ID_OK);
    set_reading_hold(HOLD_EXPORT, false);
    EXPECT_EQ(box_texts(), u8s({"WAVファイルの出力中は札セットを変更できません．\r\n出力が終わってからOKを押してください．"}));
    EXPECT_FALSE(headless_window_destroyed(EDITOR));
    EXPECT_EQ(g_settings.default_fudaset_index, 1);
    EXPECT_EQ(g_active_set_index, 1);
    EXPECT_EQ(active_cards(), cards);
    EXPECT_EQ(g_reading_position, 30);
    EXPECT_EQ(read_bytes(g_app_paths.config_path), config);

    // Afterwards OK does its work, with the edits kept.
    click(ID_OK);
    EXPECT_TRUE(headless_window_destroyed(EDITOR));
    EXPECT_EQ(g_settings.default_fudaset_index, 2);
    EXPECT_EQ(g_active_set_index, 2);
    EXPECT_EQ(g_in_set_count, 16);
}

TEST(CardSetEditor, WithNoSetsOnlyAddingAndTheWindowsEndDoAnything)
{
    // config.txt defines no set: the editor opens with an empty list.
    open_editor("editor-empty", {}, 0, -1, "THRESHOLD = 0.02\r\n");
    EXPECT_TRUE(list_items().empty());
    EXPECT_EQ(g_edit_selection, -1);
    click(SET_DELETE);
    click(SET_CHECK);
    type_title("題");
    leave_title();
    click(SET_DEFAULT);
    EXPECT_TRUE(g_edit_sets.empty());
    EXPECT_TRUE(list_items().empty());
    EXPECT_TRUE(headless_shown_boxes().empty());

    click(SET_ADD);
    EXPECT_EQ(list_items(), u8s({"新規0*"}));
    type_text("赤");
    click(ID_OK);
    EXPECT_EQ(titles(g_fudaset_list), u8s({"新規0"}));
    EXPECT_EQ(g_settings.default_fudaset_index, 0);
    EXPECT_EQ(g_active_set_index, 0);
    EXPECT_EQ(g_in_set_count, 20);
    EXPECT_EQ(menu_sets(), u8s({"新規0*"}));
    EXPECT_EQ(read_text(g_app_paths.config_path),
              "THRESHOLD = 0.02\r\n//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = 0\r\n"
              "FUDASET = 0:新規0:ふ,うら,つく,しの,もろ,やまざ,よのなかよ,かく,かぜを,たか,たご,たち,たれ,こぬ,おと,なが,なげけ,"
              "あきの,ありま\r\n//fudaset_end\r\n");
}

// --- Input that cannot be stored as typed -----------------------------------------------------

TEST(CardSetEditor, TextWithoutAShiftJisFormIsRefusedAndNothingChanges)
{
    const char refused[] =
        "シフトJISで表せない文字が含まれているため、札セットを記録できません。\r\n"
        "その文字を消してから、もう一度操作してください。";
    struct {
        const char* name;
        bool title_exact, text_exact;
    } cases[] = {{"title", false, true}, {"text", true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_editor("editor-not-sjis", THREE_SETS, 1, 2);
        Bytes config = read_bytes(g_app_paths.config_path);
        type_title("札<U+1F0A1>", c.title_exact);
        type_text("あ<U+1F0A1>", c.text_exact);

        // Choosing another set: the selection stays on the set with the text, which is not stored.
        select_set(0);
        EXPECT_EQ(list_items(), u8s({"全札", "赤札", "あ札*"}));
        EXPECT_EQ(g_edit_selection, 2);
        // Adding: no set is added.
        click(SET_ADD);
        EXPECT_EQ(g_edit_sets.size(), 3u);
        EXPECT_EQ(list_items().size(), 3u);
        // OK: the editor stays open and nothing outside it changes.
        click(ID_OK);
        EXPECT_FALSE(headless_window_destroyed(EDITOR));
        EXPECT_EQ(g_set_editor, EDITOR);
        EXPECT_TRUE(sets_equal(g_edit_sets, THREE_SETS));
        EXPECT_TRUE(sets_equal(g_fudaset_list, THREE_SETS));
        EXPECT_EQ(g_active_set_index, 2);
        EXPECT_EQ(read_bytes(g_app_paths.config_path), config);
        EXPECT_EQ(box_texts(), u8s(std::vector<std::string>(3, refused)));
        // The list keeps the title it showed rather than a stand-in.
        leave_title();
        EXPECT_EQ(list_items()[2], c.title_exact ? u8("札<U+1F0A1>*") : u8("あ札*"));

        // Corrected, it is stored.
        type_title("札");
        type_text("あ");
        select_set(0);
        EXPECT_EQ(g_edit_selection, 0);
        EXPECT_EQ(u8(g_edit_sets[2].title), u8("札"));
    }

    // チェック reads only the text.
    open_editor("editor-not-sjis-check", THREE_SETS, 1, 2);
    type_text("あ<U+1F0A1>", false);
    click(SET_CHECK);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text),
              u8("シフトJISで表せない文字が含まれているため、札を数えられません。\r\n"
                 "その文字を消してから、もう一度チェックを押してください。"));
    EXPECT_EQ(field(SET_COUNT), u8("16"));
    EXPECT_EQ(u8(g_edit_sets[2].kimariji_text), u8("あ"));
}

TEST(CardSetEditor, TextIsReadUpTo2047BytesWithNoCharacterCut)
{
    // A lead byte cut from its second byte would stand alone, and the lone lead byte of the
    // hiragana begins every kimariji: all hundred cards.
    struct Case {
        const char* name;
        std::string typed;
        const char* count;  // after チェック
        const char* stored;
    } cases[] = {
        {"ends at byte 2047", std::string(2045, ' ') + "む", "1", "む"},
        {"would be cut in half", std::string(2046, ' ') + "む", "0", ""},
        {"beyond the limit", std::string(2047, ' ') + "む", "0", ""},
        {"a long text", std::string(5000, ',') + "む" + std::string(5000, 'x'), "0", ""},
        {"a lone lead byte at the end", "あき\x82", "2", "あき"},
        {"a lead byte before a comma", "あき\x82,む", "3", "む,あき"},
        {"a NUL ends the text", std::string("む\0す", 5), "1", "む"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_editor("editor-long-text", THREE_SETS, 1, 2);
        type_text(c.typed);
        click(SET_CHECK);
        EXPECT_EQ(field(SET_COUNT), u8(c.count));
        // What チェック keeps as typed holds whole characters only.
        const std::string& kept = g_edit_sets[2].kimariji_text;
        EXPECT_LE(kept.size(), 2047u);
        EXPECT_EQ(kept.find('\x82' + std::string(",")), std::string::npos);
        EXPECT_TRUE(kept.empty() || (unsigned char)kept.back() != 0x82);

        type_text(c.typed);
        select_set(0);
        EXPECT_EQ(u8(g_edit_sets[2].kimariji_text), u8(c.stored));
    }
}

// --- Titles read back from config.txt ----------------------------------------------------------

// A text of 417 bytes in shortest form (no group of cards shortens it).
const char LONG_TEXT[] =
    "む,す,め,ふ,さ,ほ,せ,うら,つく,しら,もも,ゆう,いに,いまは,ちぎりき,ちは,ひさ,ひとは,きみがためは,きり,はなの,はるの,やえ,"
    "やす,やまざ,よのなかは,よも,よを,かく,かさ,かぜそ,みかき,みせ,みち,みよ,たか,たき,たご,たち,たれ,こい,こころに,こぬ,この,"
    "これ,おおけ,おおこ,おく,おぐ,おと,おも,わがい,わすら,わたのはらや,わび,ながら,なげき,なつ,なにし,なにわえ,あい,あきか,あけ,"
    "あさじ,あさぼらけあ,あし,あまつ,あらざ,ありあ,あわじ";

std::string repeated(const std::string& piece, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; i++) out += piece;
    return out;
}

TEST(CardSetEditor, TitlesReadBackFromConfigTxtAsStored)
{
    // config.txt's reader cuts a line at "//" and splits it after 1000 characters without
    // blanks: a title must survive both, with the longest text beside it.
    struct Case {
        const char* name;
        std::string typed_title;
        std::string text;
    } cases[] = {
        {"comment-like", "赤//青", "あき"},
        {"address", "http://x", ""},
        {"long, two-byte characters", repeated("札", 500), LONG_TEXT},
        {"long, with no text", repeated("札", 500), ""},
        {"long, odd bytes", "a" + repeated("札", 500), LONG_TEXT},
        {"long, odd bytes, no text", "a" + repeated("札", 500), ""},
        {"long, one-byte characters", std::string(1500, 'T'), LONG_TEXT},
    };
    ASSERT_EQ(strlen(LONG_TEXT), 417u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_editor("editor-round-trip", THREE_SETS, 1, 2);
        type_title(c.typed_title);
        type_text(c.text);
        click(ID_OK);
        const Fudaset& stored = g_fudaset_list[2];
        EXPECT_EQ(stored.kimariji_text, c.text);
        // Cut only as far as needed, between characters.
        std::string head = "FUDASET=0:" + stored.title + ":" + stored.kimariji_text;
        EXPECT_LE(head.size(), (size_t)COMPACT_LINE_MAX - 2);
        if (c.typed_title.size() > 100) {
            EXPECT_GE(head.size(), (size_t)COMPACT_LINE_MAX - 3);
        }
        EXPECT_EQ(stored.title.find('/'), std::string::npos);
        std::string typed_prefix = c.typed_title.substr(0, stored.title.size());
        if (c.typed_title.find('/') == std::string::npos) {
            EXPECT_EQ(stored.title, typed_prefix);
        }

        std::vector<Fudaset> saved = g_fudaset_list;
        reload_config();
        EXPECT_TRUE(sets_equal(g_fudaset_list, saved)) << "read back: " << u8(g_fudaset_list.size() > 2 ? g_fudaset_list[2].title : "");
        EXPECT_EQ(g_fudaset_list.size(), 3u);
        EXPECT_EQ(g_settings.default_fudaset_index, 1);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}


// Seen: a card set typed into config.txt by hand whose line ends the file at 999 characters came
// back after OK with a line feed as the last character of its kimariji text: the rewrite's line
// end became the line's 1000th character for the reader.
TEST(CardSetEditor, ASetAtTheReadersLimitReadsBackExactly)
{
    // "FUDASET=0:長:" is 13 kept characters (長 takes two bytes); the text fills the line to 999.
    const std::string text = "あ" + std::string(COMPACT_LINE_MAX - 1 - 13 - 2, 'x');
    const std::string line = std::string("FUDASET = 0:長:") + text;
    struct Case {
        const char* name;
        bool add_set;  // a set added after it in the editor
    } cases[] = {{"the last set", false}, {"a set added after it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_editor("editor-limit", THREE_SETS, 1, 1,
                    std::string(CONFIG).substr(0, std::string(CONFIG).find("//fudaset_end")) + line);
        reload_config();
        ASSERT_EQ(g_fudaset_list.size(), 4u);
        ASSERT_EQ(g_fudaset_list[3].kimariji_text, text);
        reset_set_editor();
        set_editor_init(EDITOR);
        if (c.add_set) click(SET_ADD);
        click(ID_OK);
        ASSERT_TRUE(headless_window_destroyed(EDITOR));
        std::vector<Fudaset> saved = g_fudaset_list;
        reload_config();
        EXPECT_TRUE(sets_equal(g_fudaset_list, saved)) << u8(read_text(g_app_paths.config_path).substr(0, 400));
        ASSERT_GE(g_fudaset_list.size(), 4u);
        EXPECT_EQ(g_fudaset_list[3].kimariji_text, text);
        EXPECT_EQ(g_fudaset_list[3].title, c.add_set ? "" : "長");
        EXPECT_EQ(g_fudaset_list.size(), c.add_set ? 5u : 4u);
        // A rewrite of a setting keeps it too.
        ASSERT_TRUE(save_setting("JOKA_REPEAT", "1"));
        reload_config();
        EXPECT_TRUE(sets_equal(g_fudaset_list, saved));
        EXPECT_EQ(g_settings.joka_repeat, 1);
    }
}

}  // namespace
