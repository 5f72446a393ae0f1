// The WAV export window as a user works it: the folder chosen in the system's folder browser with
// the keyboard, the export started and its question answered, the files it wrote heard through the
// test voice's tones; and an export stopped half-way.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "export_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "window_texts.h"
#include "x11_desktop.h"

class ExportWindow : public ProgramTest {
protected:
    void TearDown() override
    {
        ProgramTest::TearDown();
        // No other test finds the folder on drive C.
        remove_export_folder_on_drive_c();
    }
};

enum { RATE = 22050 };

static const char QUESTION[] =
    "出力先に「サフフォルダ名+番号」というフォルダを作り、そこに出力します。\r\nよろしいですか？";
// A set of three cards: す (18), め (57) and む (87).
static const char THREE_CARDS[] = "DEFAULT_FUDASET_INDEX = 0\nFUDASET = 0:三枚:す,め,む";
static const std::set<int> THREE_CARD_NUMBERS = {18, 57, 87};

// How the test voice's clips come out of preparation, in frames: a lower verse starts 0.1 s before
// its first loud frame, an upper verse ends 0.1 s after its last, and MA_SIMONOKU (1 s) lies
// between them.
static const int64_t SIMONOKU_LEAD = RATE / 10;
static const int64_t KAMINOKU_TAIL = RATE / 10 - 1;
static const int64_t PAUSE = RATE;
// The silence the export writes for a pause in milliseconds, in frames.
static int64_t pause_frames(int ms) { return int64_t(double(ms) / 1000 * (RATE * 2)) / 2; }

// The sounds of an exported file, after checking it is a whole WAV file.
static std::vector<Sound> exported_sounds(const fs::path& path)
{
    CapturedSound sound;
    std::string why;
    if (!read_exported_file(path, &sound, &why)) {
        ADD_FAILURE() << path << ": " << why;
        return {};
    }
    return sounds_in(sound);
}

static std::vector<Verse> verses_of(const std::vector<Sound>& sounds)
{
    std::vector<Verse> verses;
    for (const Sound& s : sounds) verses.push_back(s.verse);
    return verses;
}

// The cards of the active set in the order the program saved, which is the order of the last game
// exported.
static std::vector<int> saved_order(const TestFolder& folder, const std::set<int>& set)
{
    std::vector<int> order;
    for (int card : cards_of_order_file(read_file(folder.program / "yomilist.txt")))
        if (set.empty() || set.count(card)) order.push_back(card);
    return order;
}

// File k of a game: the lower verse of the card before (the prelude for the first), the upper
// verse of the k-th card of the order.
static std::vector<Verse> step(const std::vector<int>& order, size_t k)
{
    return {lower_verse(k == 1 ? 0 : order[k - 2]), upper_verse(order[k - 1])};
}

static std::string file_name(int k)
{
    char name[16];
    snprintf(name, sizeof name, "yomi_%03d.wav", k);
    return name;
}

// Waits for the window to close, or fails.
static void expect_export_window_closed()
{
    bool closed = wait_until([] { return visible_windows("^WAVファイル出力$").empty(); }, WINDOW_WAIT);
    EXPECT_TRUE(closed) << "the export window did not close";
}

TEST_F(ExportWindow, ExportsAThreeCardGameIntoTheFolderChosenInTheBrowser)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_sjis_lines(folder.program / "config.txt", THREE_CARDS);
    fs::path out = folder.root / "out";
    make_export_folder_on_drive_c(out);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 3, "三枚"));

    std::string window = open_export_window(program.window);
    ASSERT_NE(window, "");
    EXPECT_EQ(export_window_text(EXPORT_SUBFOLDER_EDIT), "HZNK");
    EXPECT_EQ(export_window_text(EXPORT_FOLDER_EDIT), "");
    // 開始 -> ｷｬﾝｾﾙ -> the folder -> "...", which the space bar presses.
    press_keys(window, {"Tab", "Tab", "Tab", "space"});
    ASSERT_TRUE(choose_export_folder_in_browser());
    ASSERT_EQ(export_window_text(EXPORT_FOLDER_EDIT), EXPORT_FOLDER_ON_DRIVE_C);

    press_keys(window, {"alt+o"});
    std::string question = wait_for_message_box("確認", QUESTION);
    ASSERT_NE(question, "");
    press_keys(question, {"y"});
    std::string done = wait_for_message_box("", "出力完了しました", STEP_WAIT);
    ASSERT_NE(done, "");
    EXPECT_EQ(window_title(window), EXPORT_WINDOW_TITLE);
    EXPECT_EQ(export_window_text(EXPORT_START_BUTTON), "開始(&O)");
    press_keys(done, {"Return"});
    // The message belonged to the main window, which stays out of reach behind the export window.
    click_read_button(program.window);
    EXPECT_FALSE(wait_until([&] { return !capture_files(folder.audio).empty(); }, 3)) << "a step was read";
    EXPECT_EQ(window_title(program.window), main_title(0, 3, "三枚"));

    // One game folder of three files, each one step of the game the program saved.
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"HZNK_000"});
    std::vector<int> order = saved_order(folder, THREE_CARD_NUMBERS);
    ASSERT_EQ(order.size(), 3u);
    for (int k = 1; k <= 3; k++) {
        SCOPED_TRACE(file_name(k));
        std::vector<Sound> sounds = exported_sounds(out / "HZNK_000" / file_name(k));
        std::vector<Verse> expected = step(order, (size_t)k);
        if (k == 3) expected.push_back(lower_verse(order[2]));
        ASSERT_EQ(verses_of(sounds), expected) << describe(sounds);
        // 300 ms before the lower verse, MA_SIMONOKU between the verses.
        EXPECT_EQ(sounds[0].first_loud, pause_frames(300) + SIMONOKU_LEAD);
        EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, PAUSE);
        if (k < 3) continue;
        // The last file: 2 s, then the last card's lower verse with its whole pause, then 300 ms.
        EXPECT_EQ(sounds[2].first_loud - sounds[1].last_loud, KAMINOKU_TAIL + 1 + 2 * RATE + SIMONOKU_LEAD);
    }
    EXPECT_FALSE(fs::exists(out / "HZNK_000" / file_name(4)));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000");

    // Closed and opened again, the window starts with no folder and the browser opens at the
    // folder chosen last, which Enter takes.
    press_keys(window, {"Escape"});
    expect_export_window_closed();
    window = open_export_window(program.window);
    ASSERT_NE(window, "");
    EXPECT_EQ(export_window_text(EXPORT_FOLDER_EDIT), "");
    press_keys(window, {"Tab", "Tab", "Tab", "space"});
    ASSERT_TRUE(choose_export_folder_in_browser(true));
    EXPECT_EQ(export_window_text(EXPORT_FOLDER_EDIT), EXPORT_FOLDER_ON_DRIVE_C);
    press_keys(window, {"Escape"});
    expect_export_window_closed();
    EXPECT_EQ(window_title(program.window), main_title(0, 3, "三枚"));
}

// While the export runs the window ignores Esc and its close box, and the main window is out of
// reach; 中止 asks, and Yes stops the export after the file it is writing.
TEST_F(ExportWindow, AStopConfirmedDuringALongExportLeavesWholeFilesAndSaysItFailed)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    fs::path out = folder.root / "out";
    make_export_folder_on_drive_c(out);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    std::string window = open_export_window(program.window);
    ASSERT_NE(window, "");
    // 999 games of all hundred cards: far more files than are written before the stop (the test
    // voice's steps are written at well over a hundred files a second, so the stop comes as soon
    // as the export is seen under way, and what needs the window-text helper is checked after it).
    press_keys(window, {"Tab", "Tab", "Tab", "Tab", "Tab", "9", "9", "9"});
    press_keys(window, {"shift+Tab", "shift+Tab", "space"});
    ASSERT_TRUE(choose_export_folder_in_browser());
    ASSERT_EQ(export_window_text(EXPORT_FOLDER_EDIT), EXPORT_FOLDER_ON_DRIVE_C);
    press_keys(window, {"alt+o"});
    std::string question = wait_for_message_box("確認", QUESTION);
    ASSERT_NE(question, "");
    press_keys(question, {"y"});

    // Under way: the title counts the files.
    std::string title;
    bool counting = wait_until(
        [&] {
            title = window_title(window);
            return title.rfind("出力中...", 0) == 0 && atoi(title.c_str() + strlen("出力中...")) >= 3;
        },
        STEP_WAIT);
    ASSERT_TRUE(counting) << "the title is \"" << title << "\"";
    EXPECT_EQ(title.substr(title.find('/')), "/98901");

    // Esc is the cancel button, and both are ignored; a click on the read button reaches nothing.
    press_keys(window, {"Escape"});
    click_read_button(program.window);

    // 中止, with the focus still on it since alt+o pressed it.
    press_keys(window, {"Return"});
    std::string stop = wait_for_message_box("確認", "WAV出力を中止しますか？");
    ASSERT_NE(stop, "");
    press_keys(stop, {"y"});
    std::string failed = wait_for_message_box("", "エラー: 出力失敗しました", STEP_WAIT);
    ASSERT_NE(failed, "");
    EXPECT_EQ(visible_windows("^WAVファイル出力$|^出力中").size(), 1u) << "the window closed during the export";
    EXPECT_EQ(read_button_text(), "詠む");
    EXPECT_EQ(window_title(window), EXPORT_WINDOW_TITLE);
    EXPECT_EQ(export_window_text(EXPORT_START_BUTTON), "開始(&O)");
    press_keys(failed, {"Return"});

    // The stop may have come in any of the games. Every game before the last one stopped is
    // whole; the last has fewer files than a game (none when the stop came with the last file of
    // the game before); every file is whole, and each step follows on from the one before.
    std::vector<fs::path> games;
    for (int g = 0; g < 999; g++) {
        char name[16];
        snprintf(name, sizeof name, "HZNK_%03d", g);
        fs::path game = out / name;
        if (fs::is_directory(game)) games.push_back(game);
    }
    ASSERT_GE(games.size(), 1u);
    ASSERT_LT(games.size(), 999u) << "every game was written";
    std::vector<int> order = saved_order(folder, {});
    ASSERT_EQ(order.size(), 100u);
    for (size_t g = 0; g < games.size(); g++) {
        SCOPED_TRACE(games[g].filename().string());
        bool last = g + 1 == games.size();
        size_t files = (size_t)std::distance(fs::directory_iterator(games[g]), fs::directory_iterator());
        if (last) {
            EXPECT_LT(files, 99u);
        } else {
            EXPECT_EQ(files, 99u);
        }
        int previous = 0;  // the card whose lower verse begins the next file
        for (size_t k = 1; k <= files; k++) {
            SCOPED_TRACE(file_name((int)k));
            std::vector<Sound> sounds = exported_sounds(games[g] / file_name((int)k));
            ASSERT_GE(sounds.size(), 2u) << describe(sounds);
            EXPECT_EQ(sounds[0].verse, lower_verse(previous));
            previous = sounds[1].verse.card;
            // The last game is the order the program saved.
            if (last) {
                EXPECT_EQ(verses_of(sounds), step(order, k)) << describe(sounds);
            }
        }
    }
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000");

    // Idle again: Esc closes the window.
    press_keys(window, {"Escape"});
    expect_export_window_closed();
}
