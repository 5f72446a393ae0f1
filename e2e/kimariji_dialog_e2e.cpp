// Reading by kimariji from "決まり字で入力(&K)" (設定 > 札セット, or Ctrl+K): the typed cards
// become the cards read, for this game only.
#include <thread>

#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest KimarijiDialog;

static const char CAPTION[] = "読む札を決まり字まで入力";
enum { KIMARIJI_TEXT = 1151 };

// Two sets, the first (every card) the default, so that the set items stand in the menu above the
// editor's item and this one.
// A start delay long enough to type a key during it.
static const char CONFIG[] =
    "MA_SIMONOKU = 0.5\nBUTTON_TO_READ = 2.0\nFUDASET = 0:全部:赤,青,黄,緑,橙\nFUDASET = 0:一字決まり:一";

TEST_F(KimarijiDialog, TypedCardsAreReadAndClearLeavesNoneWithoutTouchingTheSettings)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    // 5, 17, 42, 22, 99, then the other cards in ascending order.
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42, 22, 99}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", CONFIG);
    std::string config = read_file(folder.program / "config.txt");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 100, "全部"));

    // 設定(&S) > 札セット(&S) > 決まり字で入力(&K): the cards in play, every card by its first
    // syllable.
    std::string dialog = open_tool_window(program.window, {"alt+s", "s", "k"}, CAPTION);
    ASSERT_NE(dialog, "");
    EXPECT_EQ(control_text(tool_window_texts(CAPTION), KIMARIJI_TEXT),
              "む,す,め,ふ,さ,ほ,せ,う,つ,し,も,ゆ,い,ち,ひ,き,は,や,よ,か,み,た,こ,お,わ,な,あ");
    // For a person to look at: the window as the program draws it.
    screenshot(dialog, (e2e_work_dir() / "kimariji-dialog.png").string());

    // Clear, then type three kimariji (87 む, 18 す and 99 ひとも, of which 99 comes first in the
    // order) where the caret waits.
    press_keys(dialog, {"alt+c"});
    EXPECT_TRUE(wait_until([] { return control_text(tool_window_texts(CAPTION), KIMARIJI_TEXT).empty(); }, WINDOW_WAIT))
        << "Clear left the text";
    type_into_tool_window(dialog, "む す\nひとも");
    EXPECT_TRUE(wait_until([] { return control_text(tool_window_texts(CAPTION), KIMARIJI_TEXT) == "む す\r\nひとも"; },
                           WINDOW_WAIT))
        << "the text typed reads \"" << control_text(tool_window_texts(CAPTION), KIMARIJI_TEXT) << "\"";
    press_keys(dialog, {"alt+o"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "OK did not close the window";
    // The count follows the typed cards; the set's title stays that of the set chosen.
    expect_title_becomes(program.window, main_title(0, 3, "全部"));

    click_read_button(program.window);
    // Like the grayed menu, the key opens nothing while the step reads.
    EXPECT_TRUE(wait_until([] { return read_button_text() == "中断"; }, STEP_WAIT)) << "the step did not start";
    press_keys(program.window, {"ctrl+k"});
    expect_title_becomes(program.window, main_title(1, 3, "全部"));
    EXPECT_TRUE(visible_windows(exact_name(CAPTION)).empty()) << "Ctrl+K opened the window during a step";
    expect_pair(wait_for_sounds(folder, CaptureMark(), 2), 0, 99);
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");

    // Ctrl+K opens it too, with the cards now in play; Clear and OK leave no card to read.
    dialog = open_tool_window(program.window, {"ctrl+k"}, CAPTION);
    ASSERT_NE(dialog, "");
    EXPECT_EQ(control_text(tool_window_texts(CAPTION), KIMARIJI_TEXT), "む,す,ひとも");
    press_keys(dialog, {"alt+c", "alt+o"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "OK did not close the window";
    expect_title_becomes(program.window, main_title(0, 0, "全部"));

    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    // Longer than the start delay, after which a step would play into the device left open and
    // idle by the first.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(describe(capture_after(folder.audio, mark).sounds), "silence") << "a press read something with no card in play";
    EXPECT_EQ(capture_files(folder.audio).size(), 1u) << "a press opened the device again with no card in play";
    EXPECT_EQ(read_button_text(), "詠む");
    EXPECT_EQ(window_title(program.window), main_title(0, 0, "全部"));
    // Nothing was saved: the set list, and the position as the last step left it.
    EXPECT_EQ(read_file(folder.program / "config.txt"), config);
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
}
