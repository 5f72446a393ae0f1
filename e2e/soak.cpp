// hinarekota_soak GAMES: the program left running as players leave it through an afternoon.
// GAMES games of the hundred cards are read with auto-read, no one pressing between the steps.
// Four times a game, at about every 20th step, a player stops the reading by pressing 中断 during a
// lower verse (as the guide tells), opens windows of the menus and closes them again, and presses
// 詠む to go on: the adjustment windows with a value changed and dropped, the card set editor,
// the read-by-kimariji window and the version window cancelled, a move to the card read last, a
// change of voice and back. The pauses lie inside the games, so that what those windows leave
// behind would show in the very next steps. Between two games, since an export starts a new game
// as a shuffle does: a WAV export of one game, then a shuffle from the menu.
//
// Checked, every step: the pair read (the lower verse of the card read last, the upper verse of
// the next; the prelude's lower verse first) and the pause between them, to the frame. After
// every game: the resident memory and the open files of the Wine process that runs the program,
// which may not grow by more than a small bound past the first game; the title, yomilist.txt,
// yominum.txt and config.txt; and that nothing but the user's own files is in the program's
// folder. Prints a line a game and "N passed, M failed"; exits with 1 on any failure.
// scripts/soak.sh builds everything, makes the voice and sets up the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "adjustment_window_steps.h"
#include "diagnostics_steps.h"
#include "export_steps.h"
#include "program_steps.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

enum { RATE = 22050, CARDS = 100 };

// Reading starts at once on a press, steps follow each other after half a second, and the pause
// between the verses is short: the hundred steps of the soak voice's 0.3 s clips take under three
// minutes.
static const char CONFIG[] =
    "BUTTON_TO_READ = 0\n"
    "MA_SIMONOKU = 0.3\n"
    "DEFAULT_AUTOREAD = 500\n"
    "DEFAULT_YOMITE = soak";
static const int64_t PAUSE_FRAMES = RATE * 3 / 10;
// The sound server's period (scripts/wine-desktop.sh): a capture that falls behind it under load
// gets whole periods of silence, which the game's line tells from the program's own faults.
static const int64_t SERVER_PERIOD = 256;
// The shortest sound whose tone tells its clip: 50 ms, five periods of the 10 Hz between clips.
static const int64_t SHORTEST_TONE = RATE / 20;

// How far the memory and the open files of the program may grow past the first game.
static const long RSS_BOUND_KB = 4096;
static const int FD_BOUND = 4;

// The steps of a game after which the reading is stopped for a pause (or soon after: a press that
// comes too late for a lower verse is ignored, and the next step is tried).
static const int PAUSE_AT[] = {20, 40, 60, 80};

static const char SHUFFLE_QUESTION[] = "札をシャッフルし、最初から読み直してよろしいですか？";
static const char EXPORT_QUESTION[] =
    "出力先に「サフフォルダ名+番号」というフォルダを作り、そこに出力します。\r\nよろしいですか？";
static const char DISCARD_QUESTION[] = "設定を保存していません\r\n変更を破棄して終了してもよろしいですか？";
static const char SET_EDITOR_CAPTION[] = "札セット";
static const char KIMARIJI_CAPTION[] = "読む札を決まり字まで入力";
static const char MOVE_CAPTION[] = "どの札まで移動しますか？";
enum { MOVE_LIST = 1301 };

// ---- Checks and their tally ------------------------------------------------------------------

// The failures the harness has reported so far (outside a test, GoogleTest keeps them apart).
static int harness_failures()
{
    const testing::TestResult& result = testing::UnitTest::GetInstance()->ad_hoc_test_result();
    int failed = 0;
    for (int i = 0; i < result.total_part_count(); i++) failed += result.GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

static int g_passed = 0, g_failed = 0;

// Runs one check: it fails when it answers false or the harness reported a failure meanwhile.
static bool check(const std::string& what, const std::function<bool()>& body)
{
    int before = harness_failures();
    bool ok = body();
    ok = ok && harness_failures() == before;
    (ok ? g_passed : g_failed)++;
    if (!ok) printf("  FAILED: %s\n", what.c_str());
    fflush(stdout);
    return ok;
}

// ---- The program folder and the process --------------------------------------------------------

struct Soak {
    TestFolder folder;
    RunningProgram program;
    int pid = -1;        // the Wine process that runs hinarekota.exe
    std::string config;  // config.txt as the players wrote it
    int pauses = 0;      // pauses made so far, which choose the next pause's windows
};

// The voice twice: "soak", read throughout, and "soak2", whose volume table raises every verse by
// 1 dB, so that the adjustment window tells which voice is chosen.
static void make_program_folder(Soak& soak)
{
    soak.folder = make_folder_at(e2e_work_dir() / "soak");
    install_test_voice(soak.folder.program, "soak");
    install_test_voice(soak.folder.program, "soak2");
    std::string table;
    char line[32];
    for (int card = 0; card <= CARDS; card++)
        for (int half = card == 0 ? 2 : 1; half <= 2; half++) {
            snprintf(line, sizeof line, "%03d_%d =   1.000\r\n", card, half);
            table += line;
        }
    write_file(soak.folder.program / "@soak2" / "replaygain.txt", table);
    write_file(soak.folder.program / "yomilist.txt", order_file({}));
    write_file(soak.folder.program / "yominum.txt", "000");
    write_sjis_lines(soak.folder.program / "config.txt", CONFIG);
    soak.config = read_file(soak.folder.program / "config.txt");
}

// The process whose command line names the program's own executable: Wine runs it in a process
// of its own (the launcher started by the harness may be another, or gone).
static int program_process(const TestFolder& folder)
{
    std::string exe = (folder.program / "hinarekota.exe").string(), windows = windows_path(folder.program / "hinarekota.exe");
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string cmdline = read_file(entry.path() / "cmdline");
        std::string first = cmdline.substr(0, cmdline.find('\0'));
        // The Windows process: its first argument is the executable itself, not the launcher.
        if (first == exe || first == windows) return atoi(name.c_str());
    }
    return -1;
}

// A field of /proc/PID/status in kB ("VmRSS"); -1 when the process is gone.
static long status_kb(int pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return atol(line.c_str() + field.size() + 1);
    return -1;
}

// Open file descriptors of the process; -1 when it is gone.
static int open_files(int pid)
{
    std::error_code error;
    fs::directory_iterator fds("/proc/" + std::to_string(pid) + "/fd", error);
    if (error) return -1;
    return (int)std::distance(fds, fs::directory_iterator());
}

// ---- Reading ---------------------------------------------------------------------------------

// Waits for the title to reach the position; false when it stands still for a whole step's wait.
static bool wait_for_position(const std::string& window, int target)
{
    int last = -1;
    auto stalled_since = std::chrono::steady_clock::now();
    for (;;) {
        int position = title_position(window);
        if (position >= target) return true;
        if (position != last) {
            last = position;
            stalled_since = std::chrono::steady_clock::now();
        }
        if (std::chrono::steady_clock::now() - stalled_since > std::chrono::duration<double>(STEP_WAIT)) {
            ADD_FAILURE() << "the reading stands at position " << last << ", expected " << target;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Stops auto-read as a player does: 中断 pressed once the next step sounds, in its lower verse or
// the pause after it. A press that comes in the upper verse is ignored by the
// program and the reading goes on; the next step is tried then. The position the reading stopped
// at, -1 when it did not stop.
static int stop_auto_read(const Soak& soak)
{
    const std::string& window = soak.program.window;
    for (int attempt = 0; attempt < 10; attempt++) {
        // Taken just after the title moved on, at the end of a step: the next one sounds only
        // after the auto-read wait.
        int at = title_position(window);
        CaptureMark mark = capture_mark(soak.folder.audio);
        if (!wait_until([&] { return !capture_after(soak.folder.audio, mark).sounds.empty(); }, STEP_WAIT)) break;
        click_read_button(window);
        bool settled = wait_until([&] { return title_position(window) != at || read_button_text() == "詠む"; }, STEP_WAIT);
        if (settled && title_position(window) == at) return at;
        // Late: wait for the title to move on before the next try.
        wait_until([&] { return title_position(window) != at; }, STEP_WAIT);
    }
    ADD_FAILURE() << "中断 did not stop the reading";
    return -1;
}

// The sounds of the steps after the mark. The device stays open from step to step, and a stop
// closes it: in each capture file the steps follow one another two sounds each, and a stopped
// step's lower verse, if any, is the file's last sound.
static std::vector<std::vector<Sound>> captured_steps(const TestFolder& folder, CaptureMark first)
{
    std::vector<std::vector<Sound>> steps;
    std::vector<Sound> sounds = capture_after(folder.audio, first).sounds;
    for (size_t i = 0; i < sounds.size(); i++) {
        bool new_step = steps.empty() || steps.back().size() == 2 || steps.back().back().file != sounds[i].file;
        if (new_step) steps.push_back({});
        steps.back().push_back(sounds[i]);
    }
    return steps;
}

struct GameSound {
    int steps = 0;    // whole steps that read the expected pair
    int exact = 0;    // of them, with the pause exact to the frame
    int stopped = 0;  // steps stopped in their lower verse
    int wrong = 0;    // captures that are neither
};

// Walks the game's captures along the order: a whole step reads the lower verse of the card read
// last and the upper verse of the next card; a step stopped by 中断 holds at most the lower verse,
// and the step after it reads the same pair again.
static GameSound judge_steps(const std::vector<std::vector<Sound>>& captures, const std::vector<int>& order)
{
    GameSound game;
    int previous = 0;
    size_t next = 0;
    for (size_t n = 0; n < captures.size(); n++) {
        const std::vector<Sound>& sounds = captures[n];
        bool lower_first = !sounds.empty() && sounds[0].verse == lower_verse(previous);
        // A step stopped at once holds a few loud frames at most, too few to tell their tone.
        bool too_short_to_tell = sounds.size() == 1 && sounds[0].last_loud - sounds[0].first_loud < SHORTEST_TONE;
        if (sounds.size() <= 1 && (sounds.empty() || lower_first || too_short_to_tell)) {
            game.stopped++;
            continue;
        }
        if (sounds.size() == 2 && lower_first && next < order.size() && sounds[1].verse == upper_verse(order[next])) {
            game.steps++;
            int64_t gap = sounds[1].first_loud - sounds[0].last_loud;
            if (gap == PAUSE_FRAMES) game.exact++;
            else printf("  step %zu: %lld frames between the verses, expected %lld%s\n", next + 1, (long long)gap,
                        (long long)PAUSE_FRAMES,
                        (gap - PAUSE_FRAMES) % SERVER_PERIOD == 0 ? " (whole periods of the sound server: see its xruns)" : "");
            previous = order[next++];
            continue;
        }
        game.wrong++;
        printf("  capture %zu: %s, expected %s then %s\n", n, describe(sounds).c_str(),
               describe(lower_verse(previous)).c_str(),
               next < order.size() ? describe(upper_verse(order[next])).c_str() : "nothing");
    }
    return game;
}

// ---- The pauses --------------------------------------------------------------------------------

struct AdjustmentKind {
    const char* caption;
    const char* menu_key;  // its item in 読手(&Y)
};
static const AdjustmentKind ADJUSTMENTS[] = {{"音量調整", "a"}, {"音程調整", "p"}, {"速さ調整", "s"}};

// Opens an adjustment window: its X id and what it shows ("" and no controls when it did not open).
static std::string open_adjustment(const Soak& soak, const AdjustmentKind& kind, WindowTexts* texts)
{
    std::string window = open_tool_window(soak.program.window, {"alt+y", kind.menu_key}, kind.caption);
    if (!window.empty()) *texts = tool_window_texts(kind.caption);
    return window;
}

// The close button; a window with a change asks first, and Yes drops the change.
static bool close_adjustment(const std::string& window, const WindowTexts& texts, bool changed)
{
    click_control(window, texts, ADJUST_CLOSE);
    if (changed) {
        ShownQuestion discard = wait_for_question("確認");
        EXPECT_EQ(discard.text, DISCARD_QUESTION);
        if (!discard.window.empty()) press_keys(discard.window, {"y"});
    }
    bool closed = tool_window_closes(texts.caption, WINDOW_WAIT);
    EXPECT_TRUE(closed) << "the window \"" << texts.caption << "\" did not close";
    return closed;
}

// Each adjustment window: the upper verse's value typed and the window closed without saving.
static bool adjust_and_drop(const Soak& soak)
{
    for (const AdjustmentKind& kind : ADJUSTMENTS) {
        WindowTexts texts;
        std::string window = open_adjustment(soak, kind, &texts);
        if (window.empty()) return false;
        EXPECT_EQ(control_text(texts, ADJUST_UPPER_VALUE), "0.0") << kind.caption;
        type_into_edit(window, texts, ADJUST_UPPER_VALUE, "3");
        if (!close_adjustment(window, texts, true)) return false;
    }
    return true;
}

// A window opened from the menu and cancelled with Esc.
static bool open_and_cancel(const Soak& soak, const std::vector<std::string>& keys, const std::string& caption)
{
    std::string window = open_tool_window(soak.program.window, keys, caption);
    if (window.empty()) return false;
    press_keys(window, {"Escape"});
    bool closed = tool_window_closes(caption, WINDOW_WAIT);
    EXPECT_TRUE(closed) << "Esc did not close \"" << caption << "\"";
    return closed;
}

// The card set editor and the read-by-kimariji window cancelled, the version window closed.
static bool look_and_cancel(const Soak& soak)
{
    bool ok = open_and_cancel(soak, {"alt+s", "s", "s"}, SET_EDITOR_CAPTION);
    ok = open_and_cancel(soak, {"alt+s", "s", "k"}, KIMARIJI_CAPTION) && ok;
    std::string version = open_from_menu(soak.program.window, {"alt+s", "v"}, VERSION_CAPTION);
    if (version.empty()) return false;
    press_keys(version, {"Return"});
    return tool_window_closes(VERSION_CAPTION, WINDOW_WAIT) && ok;
}

// 早送り/巻戻し to the card read last, Yes: it stays the card read last, so the game goes on as
// it was.
static bool move_to_card_read_last(const Soak& soak, int card)
{
    std::string dialog = open_tool_window(soak.program.window, {"alt+f", "g"}, MOVE_CAPTION);
    if (dialog.empty()) return false;
    EXPECT_TRUE(choose_list_item(MOVE_LIST, card - 1)) << "no item for card " << card;
    ShownQuestion question = wait_for_question("確認");
    if (question.window.empty()) return false;
    press_keys(question.window, {"y"});
    bool closed = tool_window_closes(MOVE_CAPTION, WINDOW_WAIT);
    EXPECT_TRUE(closed) << "Yes did not close the move window";
    return closed;
}

// The voice chosen in 読手(&Y): the voices head the menu, in the order of their folders' names.
static void choose_voice(const Soak& soak, int index)
{
    std::vector<std::string> keys = {"alt+y"};
    for (int i = 0; i < index; i++) keys.push_back("Down");
    keys.push_back("Return");
    press_keys(soak.program.window, keys);
}

// Which voice the volume window shows the table of: the upper verse's value, "1.0" for soak2.
static std::string volume_shown(const Soak& soak)
{
    WindowTexts texts;
    std::string window = open_adjustment(soak, ADJUSTMENTS[0], &texts);
    if (window.empty()) return "(no window)";
    std::string value = control_text(texts, ADJUST_UPPER_VALUE);
    close_adjustment(window, texts, false);
    return value;
}

// soak2 chosen and then soak again, each seen in the volume window.
static bool change_voice_and_back(const Soak& soak)
{
    choose_voice(soak, 1);
    std::string second = volume_shown(soak);
    EXPECT_EQ(second, "1.0") << "the voice soak2 was not chosen";
    choose_voice(soak, 0);
    std::string first = volume_shown(soak);
    EXPECT_EQ(first, "0.0") << "the voice soak was not chosen again";
    return second == "1.0" && first == "0.0";
}

// One pause: the reading stopped, windows opened and closed as the pause's turn says, and the
// reading started again. The game's position may not move.
static bool pause_the_game(Soak& soak, const std::vector<int>& order)
{
    int at = stop_auto_read(soak);
    if (at < 1) return false;
    int turn = soak.pauses++ % 4;
    const char* names[] = {"adjustment windows", "set editor, kimariji, version", "move to the card read last",
                           "voice changed and back"};
    bool ok = check(std::string("pause at step ") + std::to_string(at) + ": " + names[turn], [&] {
        switch (turn) {
        case 0: return adjust_and_drop(soak);
        case 1: return look_and_cancel(soak);
        case 2: return move_to_card_read_last(soak, order[(size_t)at - 1]);
        default: return change_voice_and_back(soak);
        }
    });
    check("position kept over the pause at step " + std::to_string(at), [&] {
        std::string title = window_title(soak.program.window);
        EXPECT_EQ(title, main_title(at, CARDS));
        return title == main_title(at, CARDS);
    });
    click_read_button(soak.program.window);
    return ok;
}

// ---- The user's files --------------------------------------------------------------------------

// yomilist.txt: 100 lines of "%03d\r\n" holding every card once. The cards, or none.
static std::vector<int> valid_order(const TestFolder& folder)
{
    std::string bytes = read_file(folder.program / "yomilist.txt");
    std::vector<int> cards = cards_of_order_file(bytes);
    std::string rewritten;
    char line[8];
    for (int card : cards) {
        snprintf(line, sizeof line, "%03d\r\n", card);
        rewritten += line;
    }
    std::vector<int> sorted = cards;
    std::sort(sorted.begin(), sorted.end());
    bool permutation = sorted.size() == CARDS;
    for (int i = 0; permutation && i < CARDS; i++) permutation = sorted[(size_t)i] == i + 1;
    EXPECT_TRUE(permutation && rewritten == bytes) << "yomilist.txt is no order of the hundred cards:\n" << bytes;
    return permutation && rewritten == bytes ? cards : std::vector<int>{};
}

// The files a folder holds, by name.
static std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The program's folder holds the user's files only, each as it should be: the order, the position
// the title shows, the players' config.txt, the two voices untouched.
static bool files_consistent(const Soak& soak, const std::vector<int>& order, int position)
{
    const fs::path& program = soak.folder.program;
    std::vector<int> saved = valid_order(soak.folder);
    EXPECT_EQ(saved, order) << "yomilist.txt is not the order of the game";
    char number[8];
    snprintf(number, sizeof number, "%03d", position);
    EXPECT_EQ(read_file(program / "yominum.txt"), number);
    EXPECT_EQ(window_title(soak.program.window), main_title(position, CARDS));
    EXPECT_EQ(read_file(program / "config.txt"), soak.config) << "config.txt changed";
    std::set<std::string> expected = {"hinarekota.exe", "@soak", "@soak2", "config.txt", "yomilist.txt", "yominum.txt"};
    EXPECT_EQ(names_in(program), expected) << "the program's folder holds other files";
    EXPECT_EQ(names_in(program / "@soak").size(), 201u) << "files were added to the voice soak";
    EXPECT_EQ(names_in(program / "@soak2").size(), 202u) << "files were added to the voice soak2";
    EXPECT_EQ(read_file(program / "@soak2" / "replaygain.txt").size(), 201u * 17) << "soak2's volume table changed";
    return !saved.empty();
}

// ---- Between games ---------------------------------------------------------------------------

// メニュ > WAVファイルに出力, one game into the folder on drive C: a new game begins, as after a
// shuffle, and its files are the steps of the new order. The exported folder is removed after.
static bool export_one_game(const Soak& soak, int game)
{
    fs::path out = soak.folder.root / "export";
    if (game == 0) make_export_folder_on_drive_c(out);
    std::string window = open_export_window(soak.program.window);
    if (window.empty()) return false;
    // 開始 -> ｷｬﾝｾﾙ -> the folder -> "...": the browser opens at the folder chosen last.
    press_keys(window, {"Tab", "Tab", "Tab", "space"});
    if (!choose_export_folder_in_browser(game > 0)) return false;
    EXPECT_EQ(export_window_text(EXPORT_FOLDER_EDIT), EXPORT_FOLDER_ON_DRIVE_C);
    press_keys(window, {"alt+o"});
    std::string question = wait_for_message_box("確認", EXPORT_QUESTION);
    if (question.empty()) return false;
    press_keys(question, {"y"});
    std::string done = wait_for_message_box("", "出力完了しました", 10 * STEP_WAIT);
    if (done.empty()) return false;
    press_keys(done, {"Return"});
    press_keys(window, {"Escape"});
    bool closed = wait_until([] { return visible_windows(exact_name(EXPORT_WINDOW_TITLE)).empty(); }, WINDOW_WAIT);
    EXPECT_TRUE(closed) << "the export window did not close";

    std::vector<int> order = valid_order(soak.folder);
    EXPECT_EQ(read_file(soak.folder.program / "yominum.txt"), "000");
    std::set<std::string> games = names_in(out);
    EXPECT_EQ(games.size(), 1u) << "the export wrote " << games.size() << " folders";
    if (games.size() != 1 || order.empty()) return false;
    fs::path folder = out / *games.begin();
    std::set<std::string> files = names_in(folder);
    // At most 99 files a game: the last holds the hundredth step too, and the last card's lower verse.
    EXPECT_EQ(files.size(), (size_t)CARDS - 1) << "files of the exported game";
    auto verses_of = [&](const char* file) {
        CapturedSound sound;
        std::string why;
        if (!read_exported_file(folder / file, &sound, &why)) return file + std::string(": ") + why;
        return describe(sounds_in(sound));
    };
    auto verses = [](std::vector<Verse> expected) {
        std::vector<Sound> sounds;
        for (const Verse& verse : expected) sounds.push_back({0, 0, verse});
        return describe(sounds);
    };
    EXPECT_EQ(verses_of("yomi_001.wav"), verses({lower_verse(0), upper_verse(order[0])}));
    EXPECT_EQ(verses_of("yomi_099.wav"), verses({lower_verse(order[97]), upper_verse(order[98]), lower_verse(order[98]),
                                                 upper_verse(order[99]), lower_verse(order[99])}));
    fs::remove_all(folder);
    return closed;
}

// メニュ > シャッフル, Yes: a new order, at its start.
static bool shuffle(const Soak& soak)
{
    std::string before = read_file(soak.folder.program / "yomilist.txt");
    press_keys(soak.program.window, {"alt+f", "s"});
    std::string box = wait_for_message_box("", SHUFFLE_QUESTION);
    if (box.empty()) return false;
    press_keys(box, {"y"});
    // The title may read 0 already (an export has started a game): the new order tells.
    bool shuffled = wait_until([&] { return read_file(soak.folder.program / "yomilist.txt") != before; }, WINDOW_WAIT);
    EXPECT_TRUE(shuffled) << "the order was not shuffled";
    expect_title_becomes(soak.program.window, main_title(0, CARDS));
    std::vector<int> order = valid_order(soak.folder);
    EXPECT_EQ(read_file(soak.folder.program / "yominum.txt"), "000");
    return !order.empty();
}

// ---- A game ------------------------------------------------------------------------------------

struct GameResult {
    GameSound sound;
    bool files = false;  // the user's files consistent at its end
    std::string button;  // the read button's text once the last step has been read
};

// One game of the hundred cards with auto-read and its pauses.
static GameResult play_game(Soak& soak, int game)
{
    std::vector<int> order = valid_order(soak.folder);
    CaptureMark first_capture = capture_mark(soak.folder.audio);
    int pauses_before = soak.pauses;
    click_read_button(soak.program.window);
    bool read = true;
    for (int step : PAUSE_AT) {
        read = wait_for_position(soak.program.window, step) && pause_the_game(soak, order);
        if (!read) break;
    }
    read = read && wait_for_position(soak.program.window, CARDS);
    // The last step is whole once silence follows its upper verse.
    if (read) wait_for_sounds(soak.folder, file_mark(soak.folder.audio, capture_files(soak.folder.audio).size() - 1), 2);
    // Let the auto-read wait after the last card run out.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    GameResult result;
    result.button = read_button_text();

    GameSound& sound = result.sound;
    sound = judge_steps(captured_steps(soak.folder, first_capture), order);
    check("game " + std::to_string(game + 1) + ": every step read its pair",
          [&] { return sound.steps == CARDS && sound.wrong == 0; });
    check("game " + std::to_string(game + 1) + ": every pause exact", [&] { return sound.exact == sound.steps; });
    check("game " + std::to_string(game + 1) + ": one stopped step a pause",
          [&] { return sound.stopped == soak.pauses - pauses_before; });
    result.files = check("game " + std::to_string(game + 1) + ": files at the end of the game",
                       [&] { return files_consistent(soak, order, CARDS); });

    return result;
}

struct Usage {
    long rss_kb = -1;
    int files = -1;
};

// Times the sound server found a client, the program's or the capture's, late for its period so
// far (the server's log in the run's folder): silence the program did not play may then be in the
// captured steps.
static int server_xruns()
{
    std::ifstream log(e2e_work_dir() / "jackd.log");
    int xruns = 0;
    for (std::string line; std::getline(log, line);) xruns += line.find("XRun: client") != std::string::npos ? 1 : 0;
    return xruns;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int games = argc > 1 ? atoi(argv[1]) : 3;
    Soak soak;
    make_program_folder(soak);
    soak.program = start_main_window(soak.folder);
    if (soak.program.window.empty()) {
        end_wine_session();
        printf("0 passed, 1 failed\n");
        return 1;
    }
    // 設定(&S) > 自動詠唱(&A)
    press_keys(soak.program.window, {"alt+s", "a"});
    wait_until([&] { return (soak.pid = program_process(soak.folder)) > 0; }, WINDOW_WAIT);
    check("the Wine process of hinarekota.exe found", [&] { return soak.pid > 0; });
    printf("== %d games; the program runs as process %d; bounds past the first game: RSS +%ld kB, open files +%d\n",
           games, soak.pid, RSS_BOUND_KB, FD_BOUND);
    fflush(stdout);

    Usage first;
    for (int game = 0; game < games; game++) {
        std::string name = "game " + std::to_string(game + 1);
        GameResult result = play_game(soak, game);
        check(name + ": a game exported", [&] { return export_one_game(soak, game); });
        check(name + ": shuffled", [&] { return shuffle(soak); });
        // Measured after the export and the shuffle too, so that every game's figures follow the
        // same windows (the first export loads the folder browser's libraries, once).
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Usage usage = {status_kb(soak.pid, "VmRSS"), open_files(soak.pid)};
        if (game == 0) first = usage;
        const GameSound& sound = result.sound;
        printf("game %d: %d/%d steps read their pair, %d pauses exact, %d stopped for a pause; RSS %ld kB (%+ld); "
               "%d open files (%+d); files %s; at the end the button read \"%s\"; sound server xruns so far %d\n",
               game + 1, sound.steps, CARDS, sound.exact, sound.stopped, usage.rss_kb, usage.rss_kb - first.rss_kb,
               usage.files, usage.files - first.files, result.files ? "ok" : "NOT ok", result.button.c_str(), server_xruns());
        fflush(stdout);
        check(name + ": resident memory within " + std::to_string(RSS_BOUND_KB) + " kB of the first game's",
              [&] { return usage.rss_kb > 0 && usage.rss_kb <= first.rss_kb + RSS_BOUND_KB; });
        check(name + ": open files within " + std::to_string(FD_BOUND) + " of the first game's",
              [&] { return usage.files > 0 && usage.files <= first.files + FD_BOUND; });
        if (harness_failures() > 20) break;
    }
    remove_export_folder_on_drive_c();
    end_wine_session();
    printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
