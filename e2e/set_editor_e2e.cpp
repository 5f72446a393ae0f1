// The card set editor (設定 › 札セット › 追加/削除): a set added, typed, counted, renamed and made
// the default is saved into config.txt, shown in the menu and the title, and read; Cancel after
// edits leaves everything as it was.
#include <thread>

#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest SetEditor;

static const char CAPTION[] = "札セット";
enum {
    SET_LIST = 1401,
    SET_TITLE = 1404,
    SET_TEXT = 1405,
    SET_DEFAULT = 1406,
    SET_COUNT = 1407,
};

// Two sets in the program's own block: every card (locked, the default) and the one-syllable
// cards. Reading starts at once on a press.
static const char CONFIG[] =
    "MA_SIMONOKU = 0.5\n"
    "BUTTON_TO_READ = 0\n"
    "//fudaset_begin\n"
    "DEFAULT_FUDASET_INDEX = 0\n"
    "FUDASET = 1:全部:赤,青,黄,緑,橙\n"
    "FUDASET = 0:一字決まり:一\n"
    "//fudaset_end";

// The program with the test voice, the order 5, 17, 42, 22, 99 and then the rest ascending, at
// position 0, and CONFIG.
static TestFolder editor_folder(const std::string& name)
{
    TestFolder folder = make_test_folder(name);
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42, 22, 99}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", CONFIG);
    return folder;
}

// 設定(&S) > 札セット(&S) > 追加/削除(&S).
static std::string open_editor(const std::string& main_window)
{
    return open_tool_window(main_window, {"alt+s", "s", "s"}, CAPTION);
}

// The list's items as "title" or "title*" (selected).
static std::vector<std::string> set_list(const WindowTexts& editor)
{
    std::vector<std::string> items;
    for (const ListItem& item : list_items(editor, SET_LIST)) items.push_back(item.text + (item.selected ? "*" : ""));
    return items;
}

static bool checked(const WindowTexts& editor, int id)
{
    const ControlText* control = find_control(editor, id);
    return control && control->checked;
}

static bool read_only(const WindowTexts& editor, int id)
{
    const ControlText* control = find_control(editor, id);
    return control && control->read_only;
}

// Waits until the editor's texts fulfil the condition; fails the test with `what` when they do not.
template <typename Condition>
static void expect_editor(const char* what, Condition condition)
{
    EXPECT_TRUE(wait_until([&] { return condition(tool_window_texts(CAPTION)); }, WINDOW_WAIT)) << what;
}

TEST_F(SetEditor, NewDefaultSetIsSavedShownInTheMenuAndRead)
{
    TestFolder folder = editor_folder("new-set");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 100, "全部"));

    std::string editor = open_editor(program.window);
    ASSERT_NE(editor, "");
    // The active set is shown: locked, so its fields cannot be typed into; it is the default.
    WindowTexts texts = tool_window_texts(CAPTION);
    EXPECT_EQ(set_list(texts), (std::vector<std::string>{"全部*", "一字決まり"}));
    EXPECT_EQ(control_text(texts, SET_TITLE), "全部");
    EXPECT_EQ(control_text(texts, SET_TEXT), "赤,青,黄,緑,橙");
    EXPECT_EQ(control_text(texts, SET_COUNT), "100");
    EXPECT_TRUE(checked(texts, SET_DEFAULT));
    EXPECT_TRUE(read_only(texts, SET_TITLE));
    EXPECT_TRUE(read_only(texts, SET_TEXT));
    screenshot(editor, (e2e_work_dir() / "set-editor.png").string());

    // 追加: a third set, selected, editable, its title waiting to be typed over.
    press_keys(editor, {"alt+a"});
    expect_editor("追加 showed no new set", [](const WindowTexts& t) {
        return set_list(t) == std::vector<std::string>{"全部", "一字決まり", "新規2*"} && control_text(t, SET_TITLE) == "新規2";
    });
    texts = tool_window_texts(CAPTION);
    EXPECT_EQ(control_text(texts, SET_COUNT), "0");
    EXPECT_FALSE(checked(texts, SET_DEFAULT));
    EXPECT_FALSE(read_only(texts, SET_TITLE));
    EXPECT_FALSE(read_only(texts, SET_TEXT));

    type_into_tool_window(editor, "あきあさ:1");
    expect_editor("the title typed", [](const WindowTexts& t) { return control_text(t, SET_TITLE) == "あきあさ:1"; });
    // Tab to デフォルト (the list shows the title as typed) and check it; Tab to the text.
    press_keys(editor, {"Tab", "space", "Tab"});
    expect_editor("デフォルト not checked", [](const WindowTexts& t) { return checked(t, SET_DEFAULT); });
    EXPECT_EQ(set_list(tool_window_texts(CAPTION)), (std::vector<std::string>{"全部", "一字決まり", "あきあさ:1*"}));
    type_into_tool_window(editor, "あき あさ");
    expect_editor("the text typed", [](const WindowTexts& t) { return control_text(t, SET_TEXT) == "あき あさ"; });
    // チェック: あきの, あきかぜ and the three あさ cards, in their shortest form.
    press_keys(editor, {"alt+c"});
    expect_editor("チェック counted nothing", [](const WindowTexts& t) {
        return control_text(t, SET_COUNT) == "5" && control_text(t, SET_TEXT) == "あき,あさ";
    });

    press_keys(editor, {"alt+o"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "OK did not close the editor";
    // The new set is the default and the active one; the title's ":" is stored as "_".
    expect_title_becomes(program.window, main_title(0, 5, "あきあさ_1"));
    EXPECT_EQ(utf8(read_file(folder.program / "config.txt")),
              "MA_SIMONOKU = 0.5\r\n"
              "BUTTON_TO_READ = 0\r\n"
              "//fudaset_begin\r\n"
              "DEFAULT_FUDASET_INDEX = 2\r\n"
              "FUDASET = 1:全部:む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か,み,た,こ,お,わ,な,あ\r\n"
              "FUDASET = 0:一字決まり:一\r\n"
              "FUDASET = 0:あきあさ_1:あき,あさ\r\n"
              "//fudaset_end\r\n");

    // The menu holds the sets in order above the editor's item: the second, then the third.
    press_keys(program.window, {"alt+s", "s", "Down", "Return"});
    expect_title_becomes(program.window, main_title(0, 7, "一字決まり"), WINDOW_WAIT);
    press_keys(program.window, {"alt+s", "s", "Down", "Down", "Return"});
    expect_title_becomes(program.window, main_title(0, 5, "あきあさ_1"), WINDOW_WAIT);

    // Only the set's cards are read: 1 (あきの) is the first of them in the order, 31 (あさぼらけあ)
    // the next, past the cards between.
    click_read_button(program.window);
    expect_pair(wait_for_sounds(folder, CaptureMark(), 2), 0, 1);
    expect_title_becomes(program.window, main_title(1, 5, "あきあさ_1"));
    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_pair(wait_for_sounds(folder, mark, 2), 1, 31);
    expect_title_becomes(program.window, main_title(2, 5, "あきあさ_1"));
}

TEST_F(SetEditor, CancelAfterEditsChangesNothingAndASecondOpeningRaisesTheEditor)
{
    TestFolder folder = editor_folder("cancel");
    std::string config = read_file(folder.program / "config.txt");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    std::string editor = open_editor(program.window);
    ASSERT_NE(editor, "");
    // Edits: the second set, chosen with the keyboard in the list, deleted; the first set, locked,
    // cannot be.
    press_keys(editor, {"Down"});
    expect_editor("the second set was not shown",
                  [](const WindowTexts& t) { return control_text(t, SET_TITLE) == "一字決まり"; });
    press_keys(editor, {"alt+d"});
    expect_editor("削除 left the set", [](const WindowTexts& t) { return set_list(t) == std::vector<std::string>{"全部*"}; });
    press_keys(editor, {"alt+d"});
    std::string box = wait_for_message_box("エラー", "この札セットは削除できません．");
    ASSERT_NE(box, "");
    press_keys(box, {"Return"});
    EXPECT_TRUE(tool_window_closes("エラー", WINDOW_WAIT)) << "the message stayed";
    EXPECT_EQ(set_list(tool_window_texts(CAPTION)), (std::vector<std::string>{"全部*"}));

    // A new set, named, made the default and given cards.
    press_keys(editor, {"alt+a"});
    expect_editor("追加 showed no new set", [](const WindowTexts& t) { return control_text(t, SET_TITLE) == "新規1"; });
    type_into_tool_window(editor, "むすめ");
    press_keys(editor, {"Tab", "space", "Tab"});
    type_into_tool_window(editor, "む");
    press_keys(editor, {"alt+c"});
    expect_editor("チェック counted nothing", [](const WindowTexts& t) { return control_text(t, SET_COUNT) == "1"; });

    // 追加/削除 again: the open editor comes to the front, with its edits.
    press_keys(program.window, {"alt+s", "s", "s"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(visible_windows(exact_name(CAPTION)).size(), 1u) << "a second editor was opened";
    EXPECT_EQ(set_list(tool_window_texts(CAPTION)), (std::vector<std::string>{"全部", "むすめ*"}));

    // Esc (Cancel): the edits are thrown away.
    press_keys(editor, {"Escape"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "Esc did not close the editor";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(read_file(folder.program / "config.txt"), config);
    EXPECT_EQ(window_title(program.window), main_title(0, 100, "全部"));

    // Opened again, it shows the sets as they were.
    editor = open_editor(program.window);
    ASSERT_NE(editor, "");
    WindowTexts texts = tool_window_texts(CAPTION);
    EXPECT_EQ(set_list(texts), (std::vector<std::string>{"全部*", "一字決まり"}));
    EXPECT_TRUE(checked(texts, SET_DEFAULT));
    press_keys(editor, {"Escape"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "Esc did not close the editor";
    EXPECT_EQ(read_file(folder.program / "config.txt"), config);
}
