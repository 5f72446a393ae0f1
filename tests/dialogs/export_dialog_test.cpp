// The WAV export window: what it refuses and in which order, the start question, the folder
// browser's answers, and whole exports of the generated test voice run on the window's worker,
// stopped at a known file, into a folder that cannot take them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/app_paths.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "dialogs/export_dialog.h"
#include "platform/files.h"
#include "platform/folder_browser.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/export.h"
#include "reading/playback_state.h"
#include "reading/reading_activity.h"
#include "reading/sequencer.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle DIALOG = (WindowHandle)0x110;
const char QUESTION[] =
    "出力先に「サフフォルダ名+番号」というフォルダを作り、そこに出力します。\r\nよろしいですか？";

// Frames of the test voice's rate in a number of milliseconds, and how its clips come out of
// preparation: a lower verse starts 0.1 s before its first loud frame, an upper verse ends 0.1 s
// after its last.
int64_t frames_of_ms(int64_t ms) { return ms * TEST_VOICE_RATE / 1000; }
const int64_t SIMONOKU_LEAD = frames_of_ms(100);
const int64_t KAMINOKU_TAIL = frames_of_ms(100) - 1;
// The frames of silence the export writes for a pause: computed in floating point as the WAV
// writer does, so 700 ms come out one frame short of 0.7 s.
int64_t pause_frames(int32_t ms) { return int64_t(double(ms) / 1000 * (TEST_VOICE_RATE * 2)) / 2; }

// Holds the window's worker at the start of file n (counted over all games) until the test lets
// it go, so that the window's thread can act while an export certainly runs.
void hold_at(int64_t n) { export_worker().hold_after = n - 1; }
void open_gate() { export_worker().hold_after = INT64_MAX; }

// Waits until the worker stands at the start of file n (false after a minute: it never got there).
bool worker_at(int64_t n)
{
    for (int i = 0; i < 6000 && export_worker().count < n; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return export_worker().count == n;
}

class ExportDialog : public ::testing::Test {
protected:
    std::string out;

    void SetUp() override
    {
        std::string dir = reset_program_state("export-dialog");
        use_test_voice();
        seed_random(2025);
        out = dir + "\\out";
        ASSERT_TRUE(make_folder(out.c_str()));
        g_export_settings = ExportSettings();
        reset_export_dialog();
        open_gate();
        use_cards(3);
        export_dialog_init(DIALOG);
    }

    void TearDown() override
    {
        // A test that failed half-way must not leave a worker behind for the next.
        open_gate();
        if (export_worker_present()) end_of_export();
        g_export_settings = ExportSettings();
    }

    static void use_cards(int n)
    {
        for (int card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = card <= n;
        g_in_set_count = n;
    }

    // The browser answers with the folder, as the user's choice.
    static void choose_folder(const std::string& folder, FolderChoice choice = FOLDER_CHOSEN)
    {
        headless_queue_folder(choice, folder);
        export_dialog_command(DIALOG, EXPORT_BROWSE, 0);
    }

    static void press(int id) { export_dialog_command(DIALOG, id, 0); }

    // Hands the worker's notices (its progress, then its end) to the window, as its message loop
    // would, until the worker is gone.
    static void end_of_export()
    {
        for (int i = 0; i < 6000 && export_worker_present(); i++) {
            std::vector<WindowHandle> posted = headless_take_posted_refreshes();
            for (WindowHandle window : posted) {
                ASSERT_EQ(window, DIALOG) << "the worker posted to another window";
                export_dialog_finished(DIALOG);
            }
            if (posted.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(export_worker_present()) << "the worker posted no end notice";
    }

    static size_t box_count() { return headless_shown_boxes().size(); }
    static const ShownBox& last_box() { return headless_shown_boxes().back(); }
    static std::string button_text() { return u8(headless_item_text(DIALOG, EXPORT_START)); }

    std::string file_path(int game, int k) const
    {
        char name[32];
        snprintf(name, sizeof name, "\\HZNK_%03d\\yomi_%03d.wav", game, k);
        return out + name;
    }
    static std::vector<std::string> entries_of(const std::string& folder)
    {
        std::vector<FolderEntry> entries;
        EXPECT_TRUE(list_folder(folder.c_str(), &entries)) << u8(folder);
        std::vector<std::string> names;
        for (const FolderEntry& e : entries) names.push_back(e.name);
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The PCM of an exported WAV file whose header sizes match the file.
Bytes exported_pcm(const std::string& path)
{
    Bytes file = read_bytes(path);
    if (file.size() < 44) {
        ADD_FAILURE() << u8(path) << ": " << file.size() << " bytes";
        return {};
    }
    auto u32 = [&](size_t at) {
        return uint32_t(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    EXPECT_EQ(u32(4), file.size() - 8) << u8(path);
    EXPECT_EQ(u32(40), file.size() - 44) << u8(path);
    return Bytes(file.begin() + 44, file.end());
}

// One step of the order the export left: the lower verse at position k - 1, the upper verse at k.
std::vector<ClipId> step(int k) { return {{position_to_card(k - 1), 2}, {position_to_card(k), 1}}; }

// ---- The window's starting texts ---------------------------------------------------------------

TEST_F(ExportDialog, OpensWithNoFolderHZNKOneGameAnd300Milliseconds)
{
    headless_type(DIALOG, EXPORT_FOLDER, "old");
    export_dialog_init(DIALOG);
    EXPECT_EQ(headless_item_text(DIALOG, EXPORT_FOLDER), "");
    EXPECT_EQ(headless_item_text(DIALOG, EXPORT_SUBFOLDER), "HZNK");
    EXPECT_EQ(headless_item_text(DIALOG, EXPORT_GAMES), "1");
    EXPECT_EQ(headless_item_text(DIALOG, EXPORT_PAUSE_BEFORE), "300");
    EXPECT_EQ(headless_item_text(DIALOG, EXPORT_PAUSE_AFTER), "300");
    EXPECT_EQ(box_count(), 0u);
}

// ---- What 開始 refuses, in the window's order ---------------------------------------------------

// The settings an earlier start left, told apart from anything the window can take.
void store_marks()
{
    strcpy(g_export_settings.output_folder, "mark");
    strcpy(g_export_settings.subfolder, "MARK");
    g_export_settings.games = 77;
    g_export_settings.pause_before = 77;
    g_export_settings.pause_after = 77;
}

TEST_F(ExportDialog, StartRefusesTheFirstBadValueAndKeepsThoseTakenBeforeIt)
{
    enum Stored { NOTHING, FOLDER, SUBFOLDER, GAMES, BEFORE, ALL };
    struct Case {
        const char* name;
        const char* folder;  // null: none chosen
        const char* subfolder, *games, *before, *after;
        const char* message;
        Stored stored;  // the values taken before the refusal
        bool exact = true;  // false: the games text holds a character without a Shift-JIS form
    };
    const std::string long_digits(17, '1');
    const Case cases[] = {
        {"no folder", nullptr, "HZNK", "1", "300", "300", "出力フォルダを指定して下さい", NOTHING},
        {"no folder, the rest bad too", nullptr, "", "0", "-1", "-1", "出力フォルダを指定して下さい", NOTHING},
        {"no subfolder", "X", "", "0", "-1", "-1", "サブフォルダを指定して下さい", FOLDER},
        {"no games", "X", "HZNK", "0", "-1", "-1", "組数は1以上を指定して下さい", SUBFOLDER},
        {"negative games", "X", "HZNK", "-3", "300", "300", "組数は1以上を指定して下さい", SUBFOLDER},
        // Read as atoi reads: no digits, no number.
        {"games not a number", "X", "HZNK", "abc", "300", "300", "組数は1以上を指定して下さい", SUBFOLDER},
        {"games empty", "X", "HZNK", "", "300", "300", "組数は1以上を指定して下さい", SUBFOLDER},
        {"games past 16 characters", "X", "HZNK", long_digits.c_str(), "300", "300", "組数は16文字以内で指定して下さい",
         SUBFOLDER},
        {"games without a Shift-JIS form", "X", "HZNK", "5<U+1F600>", "300", "300",
         "組数に使えない文字が含まれています",
         SUBFOLDER, false},
        {"negative pause before", "X", "HZNK", "2", "-1", "-1", "下の句開始前の間は0以上を指定して下さい", GAMES},
        {"pause before past 16 characters", "X", "HZNK", "2", long_digits.c_str(), "300",
         "下の句開始前の間は16文字以内で指定して下さい", GAMES},
        {"negative pause after", "X", "HZNK", "2", "0", "-300", "上の句終了後の間は0以上を指定して下さい", BEFORE},
        {"pause after past 16 characters", "X", "HZNK", "2", "0", long_digits.c_str(),
         "上の句終了後の間は16文字以内で指定して下さい", BEFORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.folder) choose_folder(c.folder);
        headless_type(DIALOG, EXPORT_SUBFOLDER, c.subfolder);
        headless_type(DIALOG, EXPORT_GAMES, c.games, c.exact);
        headless_type(DIALOG, EXPORT_PAUSE_BEFORE, c.before);
        headless_type(DIALOG, EXPORT_PAUSE_AFTER, c.after);
        store_marks();
        press(EXPORT_START);

        ASSERT_EQ(box_count(), 1u) << "one message, and no question";
        EXPECT_EQ(u8(last_box().text), u8(c.message));
        EXPECT_EQ(u8(last_box().caption), u8("エラー"));
        EXPECT_EQ(last_box().owner, DIALOG);
        EXPECT_EQ(last_box().style, unsigned(BOX_OK | BOX_ICON_WARNING));
        EXPECT_FALSE(export_worker_present());
        EXPECT_FALSE(reading_hold(HOLD_EXPORT));
        EXPECT_EQ(button_text(), "");  // never turned to 中止
        EXPECT_FALSE(headless_dialog_ended(DIALOG));

        const ExportSettings& s = g_export_settings;
        EXPECT_EQ(std::string(s.output_folder), c.stored >= FOLDER ? "X" : "mark");
        EXPECT_EQ(std::string(s.subfolder), c.stored >= SUBFOLDER ? "HZNK" : "MARK");
        EXPECT_EQ(s.games, c.stored >= GAMES ? 2 : 77);
        EXPECT_EQ(s.pause_before, c.stored >= BEFORE ? 0 : 77);
        EXPECT_EQ(s.pause_after, 77);
    }
}

// Values the window takes, read as atoi reads them: up to the first character that is not a digit,
// and a number beyond the 32-bit range as the largest there is.
TEST_F(ExportDialog, NumbersAreReadAsAtoiReadsThem)
{
    struct Case {
        const char* games, *before, *after;
        int32_t stored_games, stored_before, stored_after;
    };
    const Case cases[] = {
        {"1", "300", "300", 1, 300, 300},
        {" 12x", "abc", "", 12, 0, 0},
        {"+4", "0", "0", 4, 0, 0},
        {"9999999999999999", "2147483648", "007", INT32_MAX, INT32_MAX, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        SetUp();
        choose_folder(out);
        headless_type(DIALOG, EXPORT_GAMES, c.games);
        headless_type(DIALOG, EXPORT_PAUSE_BEFORE, c.before);
        headless_type(DIALOG, EXPORT_PAUSE_AFTER, c.after);
        headless_queue_answer(ANSWER_NO);
        press(EXPORT_START);
        ASSERT_EQ(box_count(), 1u);
        EXPECT_EQ(u8(last_box().text), u8(QUESTION));
        EXPECT_EQ(g_export_settings.games, c.stored_games);
        EXPECT_EQ(g_export_settings.pause_before, c.stored_before);
        EXPECT_EQ(g_export_settings.pause_after, c.stored_after);
    }
}

// A subfolder name that is not a folder name of Windows would put the games elsewhere or nowhere.
TEST_F(ExportDialog, SubfolderNamesThatCannotBeAFolderAreRefused)
{
    const char* bad_characters = "サブフォルダ名に \\ / : * ? \" < > | や制御文字は使えません";
    const char* bad_end = "サブフォルダ名の末尾にピリオドや空白は使えません";
    const char* device = "サブフォルダ名に CON、PRN、AUX、NUL、COM0-COM9、LPT0-LPT9 は使えません";
    struct Case {
        std::string name;
        const char* message;  // null: taken, and the question is asked
        bool exact = true;
    };
    const Case cases[] = {
        // A path would put the games outside the chosen folder.
        {"..\\up", bad_characters},
        {"a/b", bad_characters},
        {"C:x", bad_characters},
        {"a*", bad_characters},
        {"a?", bad_characters},
        {"a\"b", bad_characters},
        {"<a>", bad_characters},
        {"a|b", bad_characters},
        {"a\tb", bad_characters},
        {std::string("a\x1f"), bad_characters},
        {".", bad_end},
        {"..", bad_end},
        {"HZNK.", bad_end},
        {"HZNK ", bad_end},
        {"CON", device},
        {"con", device},
        {"Nul.txt", device},
        {"AUX .x", device},
        {"com1", device},
        {"LPT9", device},
        {"HZNK<U+1F600>", "サブフォルダ名にこのプログラムで扱えない文字が含まれています:\r\nHZNK<U+1F600>", false},
        {std::string(65, 'a'), "サブフォルダ名は64バイト(全角32文字)以内で指定して下さい"},
        {std::string(48, 'a') + "あいうえおかきくけ",  // 48 + 18 bytes
         "サブフォルダ名は64バイト(全角32文字)以内で指定して下さい"},
        // Taken: the second bytes of ソ, 表 (0x5C) and ポ (0x7C) are no separators.
        {"ソ表ポ", nullptr},
        {" lead", nullptr},
        {"a.b", nullptr},
        {"CONSOLE", nullptr},
        {"COM10", nullptr},
        {"LPT", nullptr},
        {std::string(64, 'a'), nullptr},
        {std::string(28, 'a') + "あいうえおかきくけこさしすせそたちつ", nullptr},  // 28 + 36 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shown(c.name));
        SetUp();
        choose_folder(out);
        headless_type(DIALOG, EXPORT_SUBFOLDER, c.name, c.exact);
        headless_queue_answer(ANSWER_NO);
        press(EXPORT_START);
        ASSERT_EQ(box_count(), 1u);
        if (c.message) {
            EXPECT_EQ(u8(last_box().text), u8(c.message));
            EXPECT_EQ(u8(last_box().caption), u8("エラー"));
            EXPECT_EQ(std::string(g_export_settings.subfolder), "HZNK");
        } else {
            EXPECT_EQ(u8(last_box().text), u8(QUESTION));
            EXPECT_EQ(std::string(g_export_settings.subfolder), c.name);
        }
        EXPECT_TRUE(entries_of(out).empty());
    }
}

// The longest path an export writes, "<folder>\<subfolder>_<game>\yomi_001.wav", must fit the
// program's 260-byte paths, game numbers past 999 taking more digits.
TEST_F(ExportDialog, StartRefusesAnExportWhosePathsWouldNotFit)
{
    const char* too_long =
        "出力するファイルのパスが260バイトを超えます。\r\n出力フォルダかサブフォルダ名を短くして下さい";
    // With "HZNK": folder + "\HZNK_000\yomi_001.wav" is folder + 22 bytes; 259 fit.
    const size_t fitting = 259 - 22;
    struct Case {
        const char* name;
        size_t folder_length;
        std::string subfolder;
        const char* games;
        bool taken;
    };
    const Case cases[] = {
        {"longest folder", fitting, "HZNK", "1", true},
        {"subfolder lengthened after the browser", fitting, "HZNKX", "1", false},
        {"1000 games: game 999 still has three digits", fitting, "HZNK", "1000", true},
        {"1001 games: game 1000 has four", fitting, "HZNK", "1001", false},
        {"1001 games, a shorter folder", fitting - 1, "HZNK", "1001", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string folder = out + "\\" + std::string(c.folder_length - out.size() - 1, 'f');
        choose_folder(folder);
        ASSERT_EQ(headless_item_text(DIALOG, EXPORT_FOLDER), folder) << "the browser took it";
        headless_type(DIALOG, EXPORT_SUBFOLDER, c.subfolder);
        headless_type(DIALOG, EXPORT_GAMES, c.games);
        headless_queue_answer(ANSWER_NO);
        press(EXPORT_START);
        ASSERT_EQ(box_count(), 1u);
        EXPECT_EQ(u8(last_box().text), u8(c.taken ? QUESTION : too_long));
    }
}

TEST_F(ExportDialog, AFolderTextThatCannotBeAPathIsRefused)
{
    struct Case {
        const char* name;
        std::string text;
        bool exact;
        const char* message;
    };
    const Case cases[] = {
        {"past 259 bytes", std::string(260, 'f'), true, "出力フォルダのパスが長すぎます"},
        {"without a Shift-JIS form", "C:\\<U+1F600>", false, "出力フォルダのパスに使えない文字が含まれています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        headless_type(DIALOG, EXPORT_FOLDER, c.text, c.exact);
        strcpy(g_export_settings.output_folder, "mark");
        press(EXPORT_START);
        ASSERT_EQ(box_count(), 1u);
        EXPECT_EQ(u8(last_box().text), u8(c.message));
        EXPECT_EQ(std::string(g_export_settings.output_folder), "mark");
    }
}

// ---- The question before the start ----------------------------------------------------------------

TEST_F(ExportDialog, NoToTheQuestionStartsNothing)
{
    choose_folder(out);
    g_reading_position = 5;
    start_timer(TIMER_AUTO_READ, 500);
    headless_queue_answer(ANSWER_NO);
    press(EXPORT_START);

    ASSERT_EQ(box_count(), 1u);
    EXPECT_EQ(u8(last_box().text), u8(QUESTION));
    EXPECT_EQ(u8(last_box().caption), u8("確認"));
    EXPECT_EQ(last_box().owner, DIALOG);
    EXPECT_EQ(last_box().style, unsigned(BOX_YESNO));
    EXPECT_FALSE(export_worker_present());
    EXPECT_FALSE(reading_hold(HOLD_EXPORT));
    EXPECT_EQ(button_text(), "");
    EXPECT_TRUE(headless_timer_running(TIMER_AUTO_READ)) << "the reading was left alone";
    EXPECT_EQ(g_reading_position, 5);
    EXPECT_TRUE(entries_of(out).empty());
    EXPECT_TRUE(headless_take_posted_refreshes().empty());
    // The window stays open and cancels as usual.
    press(EXPORT_CANCEL);
    int result = -1;
    EXPECT_TRUE(headless_dialog_ended(DIALOG, &result));
    EXPECT_EQ(result, 0);
}

// ---- Whole exports through the window -------------------------------------------------------------

TEST_F(ExportDialog, ExportsThreeCardsWithTheTypedPausesAndSaysItIsDone)
{
    // The root's separator is not doubled: the game folder is "<folder>\HZNK_000".
    choose_folder(out + "\\");
    headless_type(DIALOG, EXPORT_PAUSE_BEFORE, "100");
    headless_type(DIALOG, EXPORT_PAUSE_AFTER, "700");
    start_timer(TIMER_AUTO_READ, 500);  // an auto-read wait left from before
    hold_at(1);
    press(EXPORT_START);

    ASSERT_EQ(box_count(), 1u) << "only the question";
    EXPECT_EQ(button_text(), u8("中止(&C)"));
    EXPECT_TRUE(export_worker_present());
    EXPECT_FALSE(headless_timer_running(TIMER_AUTO_READ)) << "the reading under way was ended first";
    EXPECT_EQ(std::string(g_export_settings.output_folder), out);
    // The export is marked running while the worker stands at each file.
    std::vector<bool> running_seen;
    for (int64_t k = 1; k <= 3; k++) {
        ASSERT_TRUE(worker_at(k)) << "file " << k;
        running_seen.push_back(reading_hold(HOLD_EXPORT));
        hold_at(k + 1);
    }
    open_gate();
    end_of_export();

    EXPECT_EQ(button_text(), u8("開始(&O)"));
    EXPECT_EQ(u8(headless_window_text(DIALOG)), u8("WAVファイル出力"));
    EXPECT_FALSE(reading_hold(HOLD_EXPORT));
    ASSERT_EQ(box_count(), 2u);
    EXPECT_EQ(u8(last_box().text), u8("出力完了しました"));
    EXPECT_EQ(last_box().caption, "");
    EXPECT_EQ(last_box().owner, TEST_MAIN_WINDOW);
    EXPECT_EQ(last_box().style, unsigned(BOX_OK));
    EXPECT_FALSE(headless_dialog_ended(DIALOG)) << "the window stays open";
    EXPECT_EQ(running_seen, std::vector<bool>(3, true));

    EXPECT_EQ(entries_of(out), std::vector<std::string>{"HZNK_000"});
    EXPECT_EQ(entries_of(out + "\\HZNK_000"),
              (std::vector<std::string>{"yomi_001.wav", "yomi_002.wav", "yomi_003.wav"}));
    for (int k = 1; k <= 3; k++) {
        SCOPED_TRACE("file " + std::to_string(k));
        Bytes pcm = exported_pcm(file_path(0, k));
        std::vector<LoudSegment> segments = loud_segments(pcm);
        std::vector<ClipId> expected = step(k);
        if (k == 3) expected.push_back({position_to_card(3), 2});
        ASSERT_EQ(clips_of(segments), expected) << describe(clips_of(segments));
        EXPECT_EQ(segments[0].first_loud, pause_frames(100) + SIMONOKU_LEAD);
        if (k < 3) {
            EXPECT_EQ(int64_t(pcm.size() / 2) - 1 - segments[1].last_loud, KAMINOKU_TAIL + pause_frames(700));
        }
    }
    // The order of the game is the saved one, at its start.
    EXPECT_EQ(read_text(g_app_paths.position_path), "000");

    // Another export from the same window, into the same folders: files are overwritten.
    press(EXPORT_START);
    EXPECT_EQ(button_text(), u8("中止(&C)"));
    end_of_export();
    EXPECT_EQ(u8(last_box().text), u8("出力完了しました"));
    EXPECT_EQ(entries_of(out + "\\HZNK_000").size(), 3u);
    EXPECT_EQ(clips_of(loud_segments(exported_pcm(file_path(0, 2)))), step(2));
}

// While an export runs: the close box and キャンセル do nothing, the read button's press and an
// auto-read expiry start no step, an early notice is not taken for the end; 中止 asks, and Yes
// stops the export after the file being written.
TEST_F(ExportDialog, AStopConfirmedDuringAFileEndsTheExportAfterIt)
{
    use_cards(10);
    hold_at(4);
    choose_folder(out);
    press(EXPORT_START);
    ASSERT_TRUE(worker_at(4));

    press(EXPORT_CANCEL);
    EXPECT_FALSE(headless_dialog_ended(DIALOG)) << "closed while the worker runs";
    press_read();
    on_timer(TIMER_AUTO_READ);
    EXPECT_TRUE(headless_wave_writes().empty()) << "a step played during the export";
    EXPECT_EQ(g_playback_state, Idle);
    export_dialog_finished(DIALOG);
    EXPECT_TRUE(export_worker_present()) << "a notice before the worker's end was taken for it";

    // No first: the export goes on.
    size_t before = box_count();
    headless_queue_answer(ANSWER_NO);
    press(EXPORT_START);
    ASSERT_EQ(box_count(), before + 1);
    EXPECT_EQ(u8(last_box().text), u8("WAV出力を中止しますか？"));
    EXPECT_EQ(u8(last_box().caption), u8("確認"));
    EXPECT_EQ(last_box().owner, TEST_MAIN_WINDOW);
    EXPECT_EQ(last_box().style, unsigned(BOX_YESNO));
    EXPECT_FALSE(export_worker().cancel);
    headless_queue_answer(ANSWER_YES);
    press(EXPORT_START);
    EXPECT_TRUE(export_worker().cancel);
    open_gate();
    end_of_export();

    EXPECT_EQ(u8(last_box().text), u8("エラー: 出力失敗しました"));
    EXPECT_EQ(last_box().caption, "");
    EXPECT_EQ(last_box().owner, TEST_MAIN_WINDOW);
    EXPECT_EQ(last_box().style, unsigned(BOX_OK | BOX_ICON_WARNING));
    EXPECT_EQ(button_text(), u8("開始(&O)"));
    EXPECT_EQ(u8(headless_window_text(DIALOG)), u8("WAVファイル出力"));
    // Files 1 to 4 whole, in the order the game left saved; no file 5.
    EXPECT_EQ(entries_of(out + "\\HZNK_000").size(), 4u);
    for (int k = 1; k <= 4; k++) EXPECT_EQ(clips_of(loud_segments(exported_pcm(file_path(0, k)))), step(k)) << k;
    EXPECT_FALSE(file_exists(file_path(0, 5)));
    EXPECT_EQ(read_text(g_app_paths.position_path), "000");

    // Idle again, the window closes.
    press(EXPORT_CANCEL);
    EXPECT_TRUE(headless_dialog_ended(DIALOG));
}

TEST_F(ExportDialog, AFolderThatCannotTakeTheGamesEndsInTheFailureMessage)
{
    struct Case {
        const char* name;
        const char* chosen;   // below the output folder
        bool file_in_the_way;  // a file stands where the game folder would be made
    };
    const Case cases[] = {
        {"game folder taken by a file", "", true},
        {"chosen folder gone since", "\\gone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.file_in_the_way) write_text(out + "\\HZNK_000", "keep");
        choose_folder(out + c.chosen);
        press(EXPORT_START);
        end_of_export();
        EXPECT_EQ(u8(last_box().text), u8("エラー: 出力失敗しました"));
        EXPECT_EQ(button_text(), u8("開始(&O)"));
        // Nothing made or changed outside the game folders.
        std::vector<std::string> left;
        if (c.file_in_the_way) left.push_back("HZNK_000");
        EXPECT_EQ(entries_of(out), left);
        if (c.file_in_the_way) {
            EXPECT_EQ(read_text(out + "\\HZNK_000"), "keep");
        }
    }
}

// ---- The folder browser -------------------------------------------------------------------------

TEST_F(ExportDialog, TheBrowsersAnswerFillsTheFolderOrIsRefused)
{
    const std::string fits(259 - 22, 'f');  // with "HZNK": "\HZNK_000\yomi_001.wav" is 22 bytes
    struct Case {
        const char* name;
        FolderChoice choice;
        std::string answer;
        const char* shown;  // 1351 afterwards (null: left as it was, "before")
        const char* message;
    };
    const Case cases[] = {
        {"chosen", FOLDER_CHOSEN, "C:\\歌\\ソ表", "C:\\歌\\ソ表", nullptr},
        {"cancelled", FOLDER_CANCELLED, "", nullptr, nullptr},
        {"a place without a path", FOLDER_NO_PATH, "", ".", nullptr},
        {"no Shift-JIS form", FOLDER_NOT_EXACT, "C:\\<U+1F600>", nullptr,
         "選んだフォルダのパスにこのプログラムで扱えない文字が含まれています:\r\n"
         "C:\\<U+1F600>\r\n別のフォルダを選んで下さい"},
        {"longest that fits", FOLDER_CHOSEN, fits, fits.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        choose_folder("before");
        ASSERT_EQ(headless_browses().size(), 1u);
        EXPECT_EQ(headless_browses()[0].owner, DIALOG);
        EXPECT_EQ(u8(headless_browses()[0].title), u8("保存先の選択"));
        EXPECT_EQ(headless_browses()[0].initial, "") << "nothing browsed yet";

        choose_folder(c.answer, c.choice);
        ASSERT_EQ(headless_browses().size(), 2u);
        EXPECT_EQ(headless_browses()[1].initial, "before") << "opens where it was left";
        std::string expected = c.shown ? c.shown : "before";
        EXPECT_EQ(headless_item_text(DIALOG, EXPORT_FOLDER), expected);
        EXPECT_EQ(last_browsed_folder(), expected);
        if (c.message) {
            ASSERT_EQ(box_count(), 1u);
            EXPECT_EQ(u8(last_box().text), u8(c.message));
            EXPECT_EQ(u8(last_box().caption), u8("エラー"));
            EXPECT_EQ(last_box().owner, DIALOG);
        } else {
            EXPECT_EQ(box_count(), 0u);
        }
    }
}

TEST_F(ExportDialog, TheBrowserRefusesAFolderTooLongForTheFilesOfTheSubfolderAsTyped)
{
    const std::string fits_hznk(259 - 22, 'f');
    struct Case {
        const char* name;
        std::string subfolder;
        size_t length;
        bool taken;
    };
    const Case cases[] = {
        {"one byte past", "HZNK", fits_hznk.size() + 1, false},
        {"a longer subfolder typed first", "HZNKHZNK", fits_hznk.size(), false},
        {"a subfolder past its limit counts as its limit", std::string(80, 's'), 259 - 82, true},
        {"past the program's paths", "HZNK", 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        headless_type(DIALOG, EXPORT_SUBFOLDER, c.subfolder);
        std::string folder(c.length, 'f');
        choose_folder(folder);
        if (c.taken) {
            EXPECT_EQ(headless_item_text(DIALOG, EXPORT_FOLDER), folder);
            EXPECT_EQ(box_count(), 0u);
            continue;
        }
        EXPECT_EQ(headless_item_text(DIALOG, EXPORT_FOLDER), "") << "never cut";
        EXPECT_EQ(last_browsed_folder(), std::string());
        ASSERT_EQ(box_count(), 1u);
        EXPECT_EQ(u8(last_box().text),
                  u8("選んだフォルダのパスが長すぎます(出力するファイルのパスが260バイトを超えます):\r\n" + folder +
                     "\r\nもっと短いパスのフォルダを選んで下さい"));
    }
}

}  // namespace
