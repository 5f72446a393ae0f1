// The adjustment windows from the 読手 menu (音量調整, 音程調整, 速さ調整): each opens beside the
// main window, changes the upper verse of the card read next by its scroll bar and by typing,
// plays that verse as it now sounds, saves the voice's file, and asks before it drops unsaved
// changes.
#include <cmath>
#include <cstdlib>

#include "adjustment_window_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest AdjustmentWindow;

namespace {

// What differs between the kinds.
struct KindWalk {
    const char* caption;
    const char* menu_key;  // its item in 読手(&Y)
    const char* group;
    int limit;             // the scroll bars' range: -limit..limit
    bool right, bottom;    // the main window's corner the window opens at
    // The scroll bar changes the value by clicks, then a value is typed.
    ClickPlace click;
    int clicks;
    const char* scrolled;  // the value shown after the clicks
    const char* typed;
    const char* file;      // the voice's file
    const char* saved;     // what saving writes into it
};

const KindWalk VOLUME = {"音量調整", "a", "音量 [単位: デシベル]", 240, true, false, CLICK_RIGHT_SHAFT, 3, "3.0", "6",
                         "replaygain.txt", "005_1 =   6.000\r\n"};
const KindWalk PITCH = {"音程調整", "p", "音程 [単位: 半音]", 40, false, true, CLICK_RIGHT_ARROW, 3, "0.3", "1",
                        "pitch.txt", "005_1 =   1.000\r\n"};
const KindWalk SPEED = {"速さ調整", "s", "速さ [単位: 2^(1/12)]", 40, true, true, CLICK_RIGHT_SHAFT, 2, "0.4", "6",
                        "speed.txt", "005_1 =   6.000\r\n"};

const char SAVE_QUESTION[] = "現在の設定を保存してもよろしいですか？";
const char DISCARD_QUESTION[] = "設定を保存していません\r\n変更を破棄して終了してもよろしいですか？";

// The order 5, 17, 42, ... at its start: the window shows the prelude's lower verse and the upper
// verse of card 5 (おく), the card read next.
TestFolder program_folder()
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 42}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 0.5");
    return folder;
}

std::string open_adjustment_window(const RunningProgram& program, const KindWalk& kind)
{
    return open_tool_window(program.window, {"alt+y", kind.menu_key}, kind.caption);
}

// Opens the window again just after it closed. Wine may still be tearing the old window down when
// the menu is used again (its X window can then still be found under the caption, and vanish), so
// the keys are tried again until the program itself shows the window, and its X window is found
// afresh then.
std::string reopen_adjustment_window(const RunningProgram& program, const KindWalk& kind)
{
    auto shown = [&] {
        for (const WindowTexts& window : desktop_windows())
            if (window.caption == kind.caption) return true;
        return false;
    };
    for (int attempt = 0; attempt < 3; attempt++) {
        press_keys(program.window, {"alt+y", kind.menu_key});
        if (wait_until(shown, WINDOW_WAIT)) {
            std::string window = wait_for_window(exact_name(kind.caption), WINDOW_WAIT);
            EXPECT_NE(window, "") << "no X window \"" << kind.caption << "\"";
            return window;
        }
    }
    ADD_FAILURE() << "the window \"" << kind.caption << "\" did not open again";
    return "";
}

// The upper row's preview, played to its end: the verse as the table now makes it sound.
PlayedVerse preview_upper_verse(const TestFolder& folder, const std::string& window, const WindowTexts& layout)
{
    CaptureMark mark = capture_mark(folder.audio);
    click_control(window, layout, ADJUST_UPPER_PREVIEW);
    // Once the device is closed again the preview has ended, and the button plays anew.
    return played_verse(folder, mark);
}

// Opens the kind's window, checks what it shows, changes the upper verse of card 5 by scroll bar
// and by typing, and plays it before and after: the two verses played. Then saves, changes the
// value again and closes, discarding that change, and opens the window again, which shows the
// value saved. Leaves the window open.
std::pair<PlayedVerse, PlayedVerse> walk(const TestFolder& folder, const RunningProgram& program, const KindWalk& kind,
                                         std::string* window)
{
    *window = open_adjustment_window(program, kind);
    if (window->empty()) return {};
    WindowTexts texts = tool_window_texts(kind.caption);
    EXPECT_EQ(control_text(texts, ADJUST_GROUP), kind.group);
    EXPECT_EQ(control_text(texts, ADJUST_LOWER_LABEL), "なにはづ");
    EXPECT_EQ(control_text(texts, ADJUST_UPPER_LABEL), "上の句:  5 おく");
    EXPECT_EQ(control_text(texts, ADJUST_LOWER_VALUE), "0.0");
    EXPECT_EQ(control_text(texts, ADJUST_UPPER_VALUE), "0.0");
    const ControlText* bar = find_control(texts, ADJUST_UPPER_SCROLL);
    if (bar) {
        EXPECT_EQ(bar->scroll_min, -kind.limit);
        EXPECT_EQ(bar->scroll_max, kind.limit);
        EXPECT_EQ(bar->scroll_position, 0);
    }
    // Every card is in play; the card read next is the one chosen.
    std::vector<ListItem> cards = list_items(texts, ADJUST_CARDS);
    EXPECT_EQ(cards.size(), 100u);
    for (const ListItem& item : cards) EXPECT_EQ(item.selected, item.data == 4) << item.text;
    // At its corner of the main window.
    Geometry main = window_geometry(program.window), placed = window_geometry(*window);
    EXPECT_EQ(placed.x, kind.right ? main.x + main.width : main.x);
    EXPECT_EQ(placed.y, kind.bottom ? main.y + main.height : main.y);
    screenshot(*window, (e2e_work_dir() / (std::string("adjustment-window-") + kind.file + ".png")).string());

    PlayedVerse before = preview_upper_verse(folder, *window, texts);

    for (int i = 0; i < kind.clicks; i++) click_control(*window, texts, ADJUST_UPPER_SCROLL, kind.click);
    wait_for_control_text(kind.caption, ADJUST_UPPER_VALUE, kind.scrolled);
    WindowTexts scrolled = tool_window_texts(kind.caption);
    EXPECT_EQ(control_text(scrolled, ADJUST_LOWER_VALUE), "0.0");
    if (const ControlText* moved = find_control(scrolled, ADJUST_UPPER_SCROLL)) {
        EXPECT_EQ(moved->scroll_position, (int)std::lround(atof(kind.scrolled) * 10));
    }
    type_into_edit(*window, texts, ADJUST_UPPER_VALUE, kind.typed);
    PlayedVerse after = preview_upper_verse(folder, *window, texts);

    // Saved: the voice's file holds the one value that differs from 0.
    click_control(*window, texts, ADJUST_SAVE);
    ShownQuestion save = wait_for_question("確認");
    EXPECT_EQ(save.text, SAVE_QUESTION);
    if (!save.window.empty()) press_keys(save.window, {"y"});
    fs::path file = folder.program / "@test" / kind.file;
    EXPECT_TRUE(wait_until([&] { return read_file(file) == kind.saved; }, WINDOW_WAIT))
        << kind.file << " holds \"" << read_file(file) << "\"";

    // A change not saved: closing asks, and Yes drops it.
    type_into_edit(*window, texts, ADJUST_UPPER_VALUE, "2");
    click_control(*window, texts, ADJUST_CLOSE);
    ShownQuestion discard = wait_for_question("確認");
    EXPECT_EQ(discard.text, DISCARD_QUESTION);
    if (!discard.window.empty()) press_keys(discard.window, {"y"});
    EXPECT_TRUE(tool_window_closes(kind.caption, WINDOW_WAIT)) << "Yes did not close the window";
    EXPECT_EQ(read_file(file), kind.saved);

    // The menu item is enabled again: the window opens anew, with the value saved.
    *window = reopen_adjustment_window(program, kind);
    if (!window->empty()) {
        std::string saved_value = std::string(kind.typed) + ".0";
        EXPECT_EQ(control_text(tool_window_texts(kind.caption), ADJUST_UPPER_VALUE), saved_value);
    }
    return {before, after};
}

// Closing without changes asks nothing.
void close_without_question(const std::string& window, const KindWalk& kind)
{
    click_control(window, tool_window_texts(kind.caption), ADJUST_CLOSE);
    EXPECT_TRUE(tool_window_closes(kind.caption, WINDOW_WAIT)) << "the window did not close";
    EXPECT_TRUE(message_boxes().empty());
}

}  // namespace

TEST_F(AdjustmentWindow, VolumeSixDecibelsUpDoublesTheVerseAndAReadingStepRefreshesTheWindow)
{
    TestFolder folder = program_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    std::string window;
    auto [before, after] = walk(folder, program, VOLUME, &window);
    ASSERT_NE(window, "");
    ASSERT_TRUE(before.found && after.found);
    EXPECT_NEAR(after.level / before.level, std::pow(10.0, 6 / 20.0), 0.06);
    EXPECT_NEAR(after.frequency / before.frequency, 1.0, 0.01);

    // A step of the reading with the window open: the labels move on with it, the upper verse of
    // card 5 played 6 dB up, and the window shows the new pair.
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    wait_for_control_text(VOLUME.caption, ADJUST_LOWER_LABEL, "下の句:  5 おく");
    wait_for_control_text(VOLUME.caption, ADJUST_UPPER_LABEL, "上の句: 17 ちは");
    WindowTexts texts = tool_window_texts(VOLUME.caption);
    EXPECT_EQ(control_text(texts, ADJUST_LOWER_VALUE), "0.0");
    EXPECT_EQ(control_text(texts, ADJUST_UPPER_VALUE), "0.0");
    std::vector<ListItem> cards = list_items(texts, ADJUST_CARDS);
    for (const ListItem& item : cards) EXPECT_EQ(item.selected, item.data == 16) << item.text;
    close_without_question(window, VOLUME);
}

TEST_F(AdjustmentWindow, PitchOneSemitoneUpRaisesTheTone)
{
    TestFolder folder = program_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    std::string window;
    auto [before, after] = walk(folder, program, PITCH, &window);
    ASSERT_NE(window, "");
    ASSERT_TRUE(before.found && after.found);
    // The upper verse of card 5 is a 500 Hz tone.
    EXPECT_NEAR(before.frequency, 500, 5);
    EXPECT_NEAR(after.frequency / before.frequency, std::pow(2.0, 1 / 12.0), 0.01);
    close_without_question(window, PITCH);
}

TEST_F(AdjustmentWindow, SpeedSixStepsUpShortensTheVerseAtTheSamePitch)
{
    TestFolder folder = program_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    std::string window;
    auto [before, after] = walk(folder, program, SPEED, &window);
    ASSERT_NE(window, "");
    ASSERT_TRUE(before.found && after.found);
    EXPECT_NEAR(after.seconds / before.seconds, std::pow(2.0, -6 / 12.0), 0.05);
    EXPECT_NEAR(after.frequency / before.frequency, 1.0, 0.01);
    close_without_question(window, SPEED);
}

// Seen: Enter in a value's edit asked 「現在の設定を保存してもよろしいですか？」 and a second Enter saved
// the file: the window took the dialog manager's question for its default button as its own
// refresh, so the dialog had no default button and Enter pressed 保存. The invisible default
// button is there so that Enter does nothing.
TEST_F(AdjustmentWindow, EnterInAValueAsksNothingAndSavesNothing)
{
    TestFolder folder = program_folder();
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    std::string window = open_adjustment_window(program, VOLUME);
    ASSERT_NE(window, "");
    WindowTexts texts = tool_window_texts(VOLUME.caption);
    ASSERT_TRUE(type_into_edit(window, texts, ADJUST_UPPER_VALUE, "3.5"));
    press_keys(window, {"Return", "Return"});
    // The window handles its input in order: closing it after the two Enters finds the value still
    // unsaved, and asks about it; the save question never came.
    click_control(window, texts, ADJUST_CLOSE);
    ShownQuestion discard = wait_for_question("確認");
    EXPECT_EQ(discard.text, DISCARD_QUESTION);
    for (const std::string& box : message_boxes()) EXPECT_EQ(box.find(SAVE_QUESTION), std::string::npos) << box;
    EXPECT_FALSE(fs::exists(folder.program / "@test" / VOLUME.file));
    if (!discard.window.empty()) press_keys(discard.window, {"y"});
    EXPECT_TRUE(tool_window_closes(VOLUME.caption, WINDOW_WAIT));
    EXPECT_FALSE(fs::exists(folder.program / "@test" / VOLUME.file));
}
