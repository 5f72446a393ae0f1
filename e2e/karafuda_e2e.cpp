// Karafuda (設定 › 空札): cards from outside the card set read among it, heard by their tones; the
// number chosen from the menu or typed into its window rewrites config.txt's KARAFUDA line and
// nothing else.
#include <algorithm>

#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest Karafuda;

static const char CAPTION[] = "空札の枚数";
enum { KARAFUDA_NUMBER = 1451 };

// The set's three cards: む (87), す (18), め (57).
static const std::vector<int> SET_CARDS = {87, 18, 57};

static TestFolder karafuda_folder(const std::string& name, const std::string& config_utf8)
{
    TestFolder folder = make_test_folder(name);
    install_test_voice(folder.program);
    // 5 and 17 come first and stand outside the set.
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 87, 42, 18, 22, 57}));
    write_file(folder.program / "yominum.txt", "000");
    write_file(folder.program / "config.txt", sjis(config_utf8));
    return folder;
}

TEST_F(Karafuda, AThreeCardSetWithTwoKarafudaReadsFiveCardsTwoOfThemFromOutside)
{
    TestFolder folder = karafuda_folder("reading", "BUTTON_TO_READ = 0\r\nMA_SIMONOKU = 0.3\r\nKARAFUDA = 2\r\n"
                                                   "FUDASET = 0:三枚:む,す,め\r\n");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 5, "三枚"));

    std::vector<int> read;
    int previous = 0;
    for (int step = 1; step <= 5; step++) {
        SCOPED_TRACE("step " + std::to_string(step));
        CaptureMark mark = capture_mark(folder.audio);
        click_read_button(program.window);
        std::vector<Sound> sounds = wait_for_sounds(folder, mark, 2);
        ASSERT_EQ(sounds.size(), 2u) << describe(sounds);
        EXPECT_EQ(sounds[0].verse, lower_verse(previous)) << describe(sounds);
        EXPECT_EQ(sounds[1].verse.half, 1) << describe(sounds);
        previous = sounds[1].verse.card;
        read.push_back(previous);
        expect_title_becomes(program.window, main_title(step, 5, "三枚"));
    }
    // The order's cards in the game: the two first ones from outside, then the set's.
    EXPECT_EQ(read, (std::vector<int>{5, 17, 87, 18, 57}));
    int outside = 0;
    for (int card : read)
        if (std::find(SET_CARDS.begin(), SET_CARDS.end(), card) == SET_CARDS.end()) outside++;
    EXPECT_EQ(outside, 2);
}

// Waits for config.txt to hold `expected` (UTF-8): the title shows the new count just before the
// file is rewritten.
static void expect_config(const TestFolder& folder, const std::string& expected)
{
    fs::path config = folder.program / "config.txt";
    if (!wait_until([&] { return utf8(read_file(config)) == expected; }, WINDOW_WAIT))
        EXPECT_EQ(utf8(read_file(config)), expected);
}

TEST_F(Karafuda, ChoosingANumberRewritesOnlyItsLineOfConfigTxt)
{
    const std::string before = "// 練習用の設定\r\nMA_SIMONOKU = 0.5  // 間\r\n";
    const std::string after = "BUTTON_TO_READ = 0\r\n"
                              "//fudaset_begin\r\n"
                              "DEFAULT_FUDASET_INDEX = 0\r\n"
                              "FUDASET = 0:三枚:む,す,め\r\n"
                              "//fudaset_end\r\n";
    TestFolder folder = karafuda_folder("menu", before + "KARAFUDA = 10 // 空札\r\n" + after);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 13, "三枚"));

    // 設定(&S) › 空札(&E) › 25枚(&2)
    press_keys(program.window, {"alt+s", "e", "2"});
    expect_title_becomes(program.window, main_title(0, 28, "三枚"), WINDOW_WAIT);
    expect_config(folder, before + "KARAFUDA = 25\r\n" + after);

    // 枚数を指定(&N)...: the window shows the number in use; 7 typed over it, and Enter.
    std::string window = open_tool_window(program.window, {"alt+s", "e", "n"}, CAPTION);
    ASSERT_NE(window, "");
    EXPECT_EQ(control_text(tool_window_texts(CAPTION), KARAFUDA_NUMBER), "25");
    screenshot(window, (e2e_work_dir() / "karafuda-window.png").string());
    press_keys(window, {"End", "shift+Home"});
    type_into_tool_window(window, "7");
    press_keys(window, {"Return"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "OK did not close the window";
    expect_title_becomes(program.window, main_title(0, 10, "三枚"), WINDOW_WAIT);
    expect_config(folder, before + "KARAFUDA = 7\r\n" + after);

    // なし(&0): the set alone.
    press_keys(program.window, {"alt+s", "e", "0"});
    expect_title_becomes(program.window, main_title(0, 3, "三枚"), WINDOW_WAIT);
    expect_config(folder, before + "KARAFUDA = 0\r\n" + after);
}
