// config.txt: the compacted lines, the settings and card sets read from it, the unknown-key
// message, and the rewrite of the card-set block (byte for byte, and when it cannot be done).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_set_file.h"
#include "cards/card_sets.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "platform/headless/reset.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "settings/config_file.h"
#include "support/test_support.h"

namespace {

// Every test starts from the program's start-up state with its own folder beside a pretend
// executable, so config_path names a file nobody else touches.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        reset_settings();
        g_fudaset_list.clear();
        std::string folder = scratch_path(std::string("config_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(make_folder(folder.c_str()));
        ASSERT_TRUE(build_app_paths((folder + "\\hinarekota.exe").c_str()));
        config = g_app_paths.config_path;
    }
    // The test program may run every test in one process: leave the start-up state behind.
    void TearDown() override
    {
        reset_settings();
        g_fudaset_list.clear();
        headless_reset();
    }

    // Loads a config.txt holding exactly these bytes into fresh settings and an empty list.
    void load(const std::string& text)
    {
        headless_reset();
        reset_settings();
        g_fudaset_list.clear();
        write_text(config, text);
        load_config();
    }

    std::string config;
};

void expect_settings(const Settings& want, const std::string& input)
{
    const Settings& got = g_settings;
    SCOPED_TRACE("config.txt: " + shown(input));
    EXPECT_EQ(got.threshold, want.threshold);
    EXPECT_EQ(got.simonoku_fadeout, want.simonoku_fadeout);
    EXPECT_EQ(got.kaminoku_fadein, want.kaminoku_fadein);
    EXPECT_EQ(got.ma_simonoku, want.ma_simonoku);
    EXPECT_EQ(got.button_to_read, want.button_to_read);
    EXPECT_EQ(got.lead_in_silence, want.lead_in_silence);
    EXPECT_EQ(std::string(got.default_yomite), std::string(want.default_yomite))
        << u8(got.default_yomite) << " / " << u8(want.default_yomite);
    EXPECT_EQ(got.default_autoread, want.default_autoread);
    EXPECT_EQ(got.default_fudaset_index, want.default_fudaset_index);
    EXPECT_EQ(got.karafuda, want.karafuda);
    EXPECT_EQ(got.anki_minutes, want.anki_minutes);
    EXPECT_EQ(got.anki_signal_minutes, want.anki_signal_minutes);
    EXPECT_EQ(got.joka_repeat, want.joka_repeat);
}

// --- read_compact_line --------------------------------------------------------------------------

TEST_F(ConfigFile, CompactLinesDropBlanksAndSplitAtTheLimit)
{
    const std::string a999(999, 'a');
    struct Case {
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        // Blanks go wherever they stand; CR LF and LF both end a line.
        {"A B\tC\r\nD = 1\n", {"ABC", "D=1"}},
        {"全角　空白 は 残る\r\n", {"全角　空白は残る"}},
        {"a\rb\r\r\n", {"ab"}},
        // Empty lines are lines; only the end of the file ends the reading.
        {"x\n\n \t\ny", {"x", "", "", "y"}},
        {"", {}},
        {"\r\n", {""}},
        // A blank-only last line is not delivered; a last line without a line feed is.
        {"abc\n  \t", {"abc"}},
        {"abc", {"abc"}},
        // Ctrl-Z is an ordinary character.
        {"a\x1A" "b\n", {"a\x1A" "b"}},
        // Long lines: 1000 characters, then the rest of the physical line as the next line.
        {std::string(1200, 'z') + "\r\n", {std::string(1000, 'z'), std::string(200, 'z')}},
        {std::string(1000, 'z') + "\n", {std::string(1000, 'z'), ""}},
        {std::string(998, 'z') + "\n", {std::string(998, 'z')}},
        // The 1000th character is taken whatever it is: a blank, or the line end (CR LF as one).
        {a999 + "\n", {a999 + "\n"}},
        {a999 + " b\n", {a999 + " ", "b"}},
        {a999 + "\r\nb", {a999 + "\n", "b"}},
        {a999 + "\tb", {a999 + "\t", "b"}},
        // Blanks before the limit do not count towards it.
        {"   " + std::string(1000, 'c') + "d\n", {std::string(1000, 'c'), "d"}},
    };
    for (const Case& c : cases) {
        write_text(config, c.file);
        FILE* f = open_file(config.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::vector<std::string> lines;
        std::string line;
        while (read_compact_line(f, line) && lines.size() < 10) lines.push_back(line);
        fclose(f);
        EXPECT_EQ(lines.size(), c.lines.size()) << "file: " << shown(c.file);
        for (size_t i = 0; i < lines.size() && i < c.lines.size(); i++)
            EXPECT_TRUE(lines[i] == c.lines[i]) << "file: " << shown(c.file) << ", line " << i << ": " << shown(lines[i]);
    }
}

// --- load_config: the settings --------------------------------------------------------------------

TEST_F(ConfigFile, LoadsSettingsLeniently)
{
    const std::string long_name(127, 'n');
    struct Case {
        std::string file;
        std::function<void(Settings&)> expect;
    } cases[] = {
        // Defaults when nothing applies.
        {"", [](Settings&) {}},
        {"// THRESHOLD = 0.5\r\n\r\n  \r\nTHRESHOLD 0.5\r\n= 0.5\r\n", [](Settings&) {}},
        // Every key, blanks around '=', CR LF or LF, no final line feed.
        {"THRESHOLD = 0.02\r\nSIMONOKU_FADEOUT = 0.3\r\nKAMINOKU_FADEIN = 0.15\r\nMA_SIMONOKU = 2\r\n"
         "BUTTON_TO_READ = -1\nDEFAULT_YOMITE = 読手\nDEFAULT_AUTOREAD = 3000\nDEFAULT_FUDASET_INDEX = 2",
         [](Settings& s) {
             s.threshold = 0.02;
             s.simonoku_fadeout = 0.3;
             s.kaminoku_fadein = 0.15;
             s.ma_simonoku = 2;
             s.button_to_read = -1;
             strcpy(s.default_yomite, "読手");
             s.default_autoread = 3000;
             s.default_fudaset_index = 2;
         }},
        // A comment after the value, and blanks, do not disturb the number.
        {"THRESHOLD = 0.02 // 無音とみなす大きさ\r\n", [](Settings& s) { s.threshold = 0.02; }},
        {"THRESHOLD=0.5//x=y\r\n", [](Settings& s) { s.threshold = 0.5; }},
        {"\tMA_SIMONOKU\t=\t2 . 5\r\n", [](Settings& s) { s.ma_simonoku = 2.5; }},
        {"DEFAULT_AUTOREAD = 2 0 0\r\n", [](Settings& s) { s.default_autoread = 200; }},
        // Integers as atoi reads them.
        {"DEFAULT_AUTOREAD = 200ms\r\n", [](Settings& s) { s.default_autoread = 200; }},
        {"DEFAULT_AUTOREAD = ms200\r\n", [](Settings& s) { s.default_autoread = 0; }},
        {"DEFAULT_AUTOREAD =\r\n", [](Settings& s) { s.default_autoread = 0; }},
        {"DEFAULT_AUTOREAD = -15\r\n", [](Settings& s) { s.default_autoread = -15; }},
        {"DEFAULT_AUTOREAD = +7\r\n", [](Settings& s) { s.default_autoread = 7; }},
        {"DEFAULT_AUTOREAD = 1.9\r\n", [](Settings& s) { s.default_autoread = 1; }},
        {"DEFAULT_FUDASET_INDEX = -1\r\n", [](Settings& s) { s.default_fudaset_index = -1; }},
        // Integers beyond 32 bits stop at the limits (a wrap would turn 4294967301, or 2^64 + 5, into 5).
        {"DEFAULT_AUTOREAD = 99999999999999999999\r\n", [](Settings& s) { s.default_autoread = INT32_MAX; }},
        {"DEFAULT_AUTOREAD = 4294967301\r\n", [](Settings& s) { s.default_autoread = INT32_MAX; }},
        {"DEFAULT_AUTOREAD = 18446744073709551621\r\n", [](Settings& s) { s.default_autoread = INT32_MAX; }},
        {"DEFAULT_AUTOREAD = 2147483647\r\n", [](Settings& s) { s.default_autoread = INT32_MAX; }},
        {"DEFAULT_AUTOREAD = 2147483648\r\n", [](Settings& s) { s.default_autoread = INT32_MAX; }},
        {"DEFAULT_AUTOREAD = -2147483648\r\n", [](Settings& s) { s.default_autoread = INT32_MIN; }},
        {"DEFAULT_FUDASET_INDEX = -99999999999\r\n", [](Settings& s) { s.default_fudaset_index = INT32_MIN; }},
        // Reals as atof reads them; no number, or no finite one, gives 0.
        {"BUTTON_TO_READ = .25秒\r\n", [](Settings& s) { s.button_to_read = 0.25; }},
        {"BUTTON_TO_READ = 1e-1\r\n", [](Settings& s) { s.button_to_read = 0.1; }},
        {"BUTTON_TO_READ = abc\r\n", [](Settings& s) { s.button_to_read = 0; }},
        {"BUTTON_TO_READ =\r\n", [](Settings& s) { s.button_to_read = 0; }},
        {"BUTTON_TO_READ = 1e999\r\n", [](Settings& s) { s.button_to_read = 0; }},
        {"BUTTON_TO_READ = -1e999\r\n", [](Settings& s) { s.button_to_read = 0; }},
        {"BUTTON_TO_READ = inf\r\n", [](Settings& s) { s.button_to_read = 0; }},
        {"BUTTON_TO_READ = nan\r\n", [](Settings& s) { s.button_to_read = 0; }},
        // The lead-in is a real as the others: a value outside 0 to 2 s is kept as written and
        // played as none or as 2 s (lead_in_frames).
        {"LEAD_IN_SILENCE = 0.5\r\n", [](Settings& s) { s.lead_in_silence = 0.5; }},
        {"LEAD_IN_SILENCE = 1.25秒\r\n", [](Settings& s) { s.lead_in_silence = 1.25; }},
        {"LEAD_IN_SILENCE = -1\r\n", [](Settings& s) { s.lead_in_silence = -1; }},
        {"LEAD_IN_SILENCE = 30\r\n", [](Settings& s) { s.lead_in_silence = 30; }},
        {"LEAD_IN_SILENCE = abc\r\n", [](Settings& s) { s.lead_in_silence = 0; }},
        {"LEAD_IN_SILENCE = nan\r\n", [](Settings& s) { s.lead_in_silence = 0; }},
        {"LEAD_IN_SILENCE = 1e999\r\n", [](Settings& s) { s.lead_in_silence = 0; }},
        // The voice name: blanks removed, further '=' kept, cut at a comment.
        {"DEFAULT_YOMITE = 読手 A\r\n", [](Settings& s) { strcpy(s.default_yomite, "読手A"); }},
        {"DEFAULT_YOMITE = a=b\r\n", [](Settings& s) { strcpy(s.default_yomite, "a=b"); }},
        {"DEFAULT_YOMITE = ソ表//声\r\n", [](Settings& s) { strcpy(s.default_yomite, "ソ表"); }},
        {"DEFAULT_YOMITE = x\r\nDEFAULT_YOMITE =\r\n", [](Settings& s) { strcpy(s.default_yomite, ""); }},
        // 127 bytes fit; a longer name is ignored and the earlier value stays.
        {"DEFAULT_YOMITE = " + long_name + "\r\n", [&](Settings& s) { strcpy(s.default_yomite, long_name.c_str()); }},
        {"DEFAULT_YOMITE = abc\r\nDEFAULT_YOMITE = " + long_name + "n\r\n",
         [](Settings& s) { strcpy(s.default_yomite, "abc"); }},
        // A key given twice keeps the later value.
        {"THRESHOLD = 0.3\r\nDEFAULT_AUTOREAD = 1\r\nTHRESHOLD = 0.4\r\nDEFAULT_AUTOREAD = 2\r\n",
         [](Settings& s) {
             s.threshold = 0.4;
             s.default_autoread = 2;
         }},
        // A 1200-character line is two lines: the comment covers only the first 1000 characters.
        {"//" + std::string(998, 'x') + "THRESHOLD=0.5" + std::string(187, '0') + "\r\n",
         [](Settings& s) { s.threshold = 0.5; }},
    };
    for (const Case& c : cases) {
        load(c.file);
        Settings want;
        c.expect(want);
        expect_settings(want, c.file);
        EXPECT_TRUE(headless_shown_boxes().empty()) << shown(c.file);
        EXPECT_TRUE(g_fudaset_list.empty()) << shown(c.file);
    }
}

// --- load_config: unknown keys ------------------------------------------------------------------

TEST_F(ConfigFile, UnknownKeysAreReportedOneBoxPerLine)
{
    struct Case {
        std::string file;
        std::vector<std::string> keys;  // as shown in the messages, in order
    } cases[] = {
        {"threshold = 0.5 // 小文字\r\n", {"threshold"}},
        {"Threshold=1\r\nTHRESHOLD=2\r\nFUDASETS=1:a:b\r\n", {"Threshold", "FUDASETS"}},
        {"DEFAULT YOMITE = 読手\r\n", {"DEFAULTYOMITE"}},
        {"設定 = 1\r\n", {"設定"}},
        {"THRESHOLD_ = 1\r\n=2\r\nno equals here\r\n", {"THRESHOLD_"}},
        {"//THRESHOLD_ = 1\r\n", {}},
    };
    for (const Case& c : cases) {
        load(c.file);
        const auto& boxes = headless_shown_boxes();
        ASSERT_EQ(boxes.size(), c.keys.size()) << shown(c.file);
        for (size_t i = 0; i < boxes.size(); i++) {
            EXPECT_EQ(boxes[i].text, "[エラー] 設定ファイル : \"" + c.keys[i] + "\"は無効な名前です") << u8(boxes[i].text);
            EXPECT_EQ(boxes[i].caption, "エラー");
            EXPECT_EQ(boxes[i].owner, nullptr);
            EXPECT_EQ(boxes[i].style, unsigned(BOX_OK));
        }
    }
    // Reading goes on after the message: the later good line takes effect.
    load("threshold = 0.5\r\nTHRESHOLD = 0.25\r\n");
    EXPECT_EQ(g_settings.threshold, 0.25);
    EXPECT_EQ(headless_shown_boxes().size(), 1u);
}

// --- load_config: card sets ---------------------------------------------------------------------

void expect_sets(const std::vector<Fudaset>& want, const std::string& input)
{
    ASSERT_EQ(g_fudaset_list.size(), want.size()) << shown(input);
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(g_fudaset_list[i].title, want[i].title) << shown(input) << " set " << i << ": " << u8(g_fudaset_list[i].title);
        EXPECT_EQ(g_fudaset_list[i].kimariji_text, want[i].kimariji_text)
            << shown(input) << " set " << i << ": " << u8(g_fudaset_list[i].kimariji_text);
        EXPECT_EQ(g_fudaset_list[i].locked, want[i].locked) << shown(input) << " set " << i;
    }
}

TEST_F(ConfigFile, CardSetLinesAppendRecords)
{
    const std::string outside_and_block =
        "FUDASET = 0:外:あ\r\nDEFAULT_FUDASET_INDEX = 5\r\n//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = 1\r\n"
        "FUDASET = 1:一:む\r\nFUDASET = 0:二:あき\r\n//fudaset_end\r\n";
    struct Case {
        std::string file;
        std::vector<Fudaset> sets;
    } cases[] = {
        {"FUDASET = 1:一字決まり:む,す,め,ふ,さ,ほ,せ\r\n", {{"一字決まり", "む,す,め,ふ,さ,ほ,せ", true}}},
        {"FUDASET = 0:練習:あき\r\n", {{"練習", "あき", false}}},
        // Only "1:" locks; any other two characters are dropped and leave the set unlocked.
        {"FUDASET = 2:a:b\r\n", {{"a", "b", false}}},
        {"FUDASET = 1;a:b\r\n", {{"a", "b", false}}},
        {"FUDASET = 11:a:b\r\n", {{"", "a:b", false}}},
        {"FUDASET = あa:b\r\n", {{"a", "b", false}}},
        // No colon after the flag: empty title and text, but a record all the same.
        {"FUDASET = 1:無題\r\n", {{"", "", true}}},
        {"FUDASET = 1:\r\n", {{"", "", true}}},
        {"FUDASET = 0:a:\r\n", {{"a", "", false}}},
        // Only the first colon after the flag separates title and text.
        {"FUDASET = 0:題:あ:い,う\r\n", {{"題", "あ:い,う", false}}},
        // Blanks are removed inside the value; a full-width space is kept; '=' belongs to the value.
        {"FUDASET = 0 : 二 字 : あ き , い に\r\n", {{"二字", "あき,いに", false}}},
        {"FUDASET = 0:全角　題:あ=い\r\n", {{"全角　題", "あ=い", false}}},
        // A value too short for the flag is skipped silently.
        {"FUDASET = 1\r\nFUDASET =\r\nFUDASET = 0:a:b\r\n", {{"a", "b", false}}},
        // Several lines in file order, in and outside the block; the block's index is later and wins.
        {outside_and_block, {{"外", "あ", false}, {"一", "む", true}, {"二", "あき", false}}},
        // A marker after a space is still a comment when reading.
        {" //fudaset_begin\r\nFUDASET = 0:a:b\r\n", {{"a", "b", false}}},
    };
    for (const Case& c : cases) {
        load(c.file);
        expect_sets(c.sets, c.file);
        EXPECT_TRUE(headless_shown_boxes().empty()) << shown(c.file);
    }
    load(outside_and_block);
    EXPECT_EQ(g_settings.default_fudaset_index, 1);
}

// --- Without config.txt ---------------------------------------------------------------------------

TEST_F(ConfigFile, MissingFileGivesDefaultsAndCannotBeSaved)
{
    load_config();
    expect_settings(Settings(), "(no file)");
    EXPECT_TRUE(g_fudaset_list.empty());
    EXPECT_TRUE(headless_shown_boxes().empty());

    set_main_window((WindowHandle)0x104);
    g_fudaset_list.push_back({"練習", "あき", false});
    save_card_sets();
    const auto& boxes = headless_shown_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "コンフィグファイル読み込みエラー");
    EXPECT_EQ(boxes[0].caption, "エラー");
    EXPECT_EQ(boxes[0].owner, (WindowHandle)0x104);
    EXPECT_EQ(boxes[0].style, unsigned(BOX_OK));
    EXPECT_FALSE(path_exists(config.c_str()));
    EXPECT_FALSE(path_exists(user_file_temporary_path(config.c_str()).c_str()));
}

// --- save_card_sets ---------------------------------------------------------------------------------

// The block written for the sets of the rewrite tests: index 1, a locked and an open set.
const std::string kBlock =
    "//fudaset_begin\r\n"
    "DEFAULT_FUDASET_INDEX = 1\r\n"
    "FUDASET = 1:一字決まり:む,す,め,ふ,さ,ほ,せ\r\n"
    "FUDASET = 0:練習:あき,いに:うか\r\n"
    "//fudaset_end\r\n";

void set_rewrite_sets()
{
    g_fudaset_list = {{"一字決まり", "む,す,め,ふ,さ,ほ,せ", true}, {"練習", "あき,いに:うか", false}};
    g_settings.default_fudaset_index = 1;
}

TEST_F(ConfigFile, RewriteKeepsOtherLinesAndPutsOneBlockAtTheEnd)
{
    const std::string l2047(2047, 'L');
    struct Case {
        std::string old_file;
        std::string new_file;
    } cases[] = {
        // No block: one is appended; lines, their order and inner blanks stay, endings become CR LF.
        {"", kBlock},
        {"THRESHOLD = 0.02 // 無音\r\nDEFAULT_YOMITE = 読手\r\n", "THRESHOLD = 0.02 // 無音\r\nDEFAULT_YOMITE = 読手\r\n" + kBlock},
        {"A=1\nB = 2  \n\tC", "A=1\r\nB = 2  \r\n\tC\r\n" + kBlock},
        {"\r\n\r\nA\r\n\n", "\r\n\r\nA\r\n\r\n" + kBlock},
        // Only carriage returns and line feeds at the end are removed.
        {"A\rB\r\r\nC\r", "A\rB\r\nC\r\n" + kBlock},
        // The old block goes, wherever it stood; several become one.
        {"A\r\n//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = 0\r\nFUDASET = 0:古い:あ\r\n//fudaset_end\r\nB\r\n",
         "A\r\nB\r\n" + kBlock},
        {"//fudaset_begin\r\nX\r\n//fudaset_end\r\nA\r\n//fudaset_begin\r\nY\r\n//fudaset_end\r\nB\r\n" + kBlock,
         "A\r\nB\r\n" + kBlock},
        // A block without its end takes every later line with it.
        {"A\r\n//fudaset_begin\r\nB\r\nTHRESHOLD = 1\r\n", "A\r\n" + kBlock},
        // Markers count only at the very start of a line, with anything after them.
        {" //fudaset_begin\r\nA\r\n\t//fudaset_end\r\n", " //fudaset_begin\r\nA\r\n\t//fudaset_end\r\n" + kBlock},
        {"//fudaset_begin（自動）\r\nX\r\n//fudaset_end_of_block\r\nA\r\n", "A\r\n" + kBlock},
        {"//fudaset_end\r\nA\r\n", "A\r\n" + kBlock},
        {"//FUDASET_BEGIN\r\nA\r\n//fudaset_beg\r\n", "//FUDASET_BEGIN\r\nA\r\n//fudaset_beg\r\n" + kBlock},
        // Card-set lines outside the block are ordinary lines and stay.
        {"FUDASET = 0:外:あ\r\nDEFAULT_FUDASET_INDEX = 0\r\n", "FUDASET = 0:外:あ\r\nDEFAULT_FUDASET_INDEX = 0\r\n" + kBlock},
        // A line of 2047 characters comes whole; a longer one comes in pieces, each kept as a line.
        {l2047 + "\r\nA\r\n", l2047 + "\r\nA\r\n" + kBlock},
        {l2047 + "\nA", l2047 + "\r\nA\r\n" + kBlock},
        {std::string(3000, 'M') + "\r\n", std::string(2047, 'M') + "\r\n" + std::string(953, 'M') + "\r\n" + kBlock},
        {std::string(4094, 'M') + "\r\nA\r\n", std::string(2047, 'M') + "\r\n" + std::string(2047, 'M') + "\r\nA\r\n" + kBlock},
        // A piece that starts with a marker is a marker.
        {l2047 + "//fudaset_begin\r\nA\r\n", l2047 + "\r\n" + kBlock},
    };
    for (const Case& c : cases) {
        headless_reset();
        set_rewrite_sets();
        write_text(config, c.old_file);
        save_card_sets();
        std::string got = read_text(config);
        EXPECT_TRUE(got == c.new_file) << "old file: " << shown(c.old_file) << "\n  new file: " << shown(got);
        EXPECT_TRUE(headless_shown_boxes().empty()) << shown(c.old_file);
        EXPECT_FALSE(path_exists(user_file_temporary_path(config.c_str()).c_str()));
    }
}

TEST_F(ConfigFile, BlockHoldsTheIndexAndEverySetAsGiven)
{
    write_text(config, "A\r\n");
    g_fudaset_list.clear();
    g_settings.default_fudaset_index = -3;
    save_card_sets();
    EXPECT_EQ(read_text(config), "A\r\n//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = -3\r\n//fudaset_end\r\n");

    g_fudaset_list = {{"", "", true}, {"題", "", false}, {"", "あ", false}};
    g_settings.default_fudaset_index = 2;
    save_card_sets();
    EXPECT_EQ(read_text(config),
              "A\r\n//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = 2\r\nFUDASET = 1::\r\nFUDASET = 0:題:\r\nFUDASET = 0::あ\r\n"
              "//fudaset_end\r\n");
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST_F(ConfigFile, SavedSetsReadBackTheSame)
{
    const std::vector<Fudaset> sets = {
        {"一字決まり", "む,す,め,ふ,さ,ほ,せ", true},
        {"ソ表_練習", "あき,いに,うか:え", false},
        {"", "", false},
        {"全角　空白", "大山札", true},
    };
    write_text(config, "THRESHOLD = 0.02\r\n//fudaset_begin\r\nFUDASET = 0:古い:あ\r\n//fudaset_end\r\nMA_SIMONOKU = 1.5\r\n");
    g_fudaset_list = sets;
    g_settings.default_fudaset_index = 3;
    save_card_sets();

    // Saving twice changes nothing more.
    Bytes once = read_bytes(config);
    save_card_sets();
    EXPECT_EQ(read_bytes(config), once);

    reset_settings();
    g_fudaset_list.clear();
    load_config();
    expect_sets(sets, "rewritten file");
    EXPECT_EQ(g_settings.default_fudaset_index, 3);
    EXPECT_EQ(g_settings.threshold, 0.02);
    EXPECT_EQ(g_settings.ma_simonoku, 1.5);
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST_F(ConfigFile, FailedRewriteLeavesTheOldFileWhole)
{
    const std::string old_file = "THRESHOLD = 0.02\r\n//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = 0\r\nFUDASET = 0:古い:あ\r\n//fudaset_end\r\nB\n";
    write_text(config, old_file);
    // A folder where the new file would go: it cannot be created, on any system.
    ASSERT_TRUE(make_folder(user_file_temporary_path(config.c_str()).c_str()));
    set_main_window((WindowHandle)0x104);
    set_rewrite_sets();
    save_card_sets();
    EXPECT_EQ(read_bytes(config), bytes_of(old_file));
    const auto& boxes = headless_shown_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "コンフィグファイル書き込みエラー");
    EXPECT_EQ(boxes[0].caption, "エラー");
    EXPECT_EQ(boxes[0].owner, (WindowHandle)0x104);
    EXPECT_EQ(boxes[0].style, unsigned(BOX_OK));
}

TEST_F(ConfigFile, UnreadableFileIsNotRewritten)
{
    // A folder in the place of config.txt opens on some systems but cannot be read.
    ASSERT_TRUE(make_folder(config.c_str()));
    set_main_window((WindowHandle)0x104);
    set_rewrite_sets();
    save_card_sets();
    const auto& boxes = headless_shown_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "コンフィグファイル読み込みエラー");
    EXPECT_TRUE(path_exists(config.c_str()));
    EXPECT_FALSE(file_exists(user_file_temporary_path(config.c_str())));
}

// --- save_setting ---------------------------------------------------------------------------------

TEST_F(ConfigFile, MatchPracticeKeysAreReadWithoutAMessage)
{
    load("KARAFUDA = 25\r\nANKI_MINUTES = 0.5 // short, for practice\r\nANKI_SIGNAL_MINUTES=0.25\r\nJOKA_REPEAT = 1\r\n");
    Settings want;
    want.karafuda = 25;
    want.anki_minutes = 0.5;
    want.anki_signal_minutes = 0.25;
    want.joka_repeat = 1;
    expect_settings(want, "match practice keys");
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST_F(ConfigFile, SavingASettingChangesOnlyItsOwnLines)
{
    const std::string block = "//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = 1\r\nFUDASET = 1:全て:あ\r\nFUDASET = 0:赤:あき\r\n//fudaset_end\r\n";
    struct Case {
        const char* name;
        std::string before, after;
    };
    const Case cases[] = {
        {"replaced where it stands, comments and odd line ends kept",
         "// 練習用\r\nMA_SIMONOKU = 1.5\nKARAFUDA = 10 // 空札\r\n\tTHRESHOLD=0.02\r\n" + block,
         "// 練習用\r\nMA_SIMONOKU = 1.5\nKARAFUDA = 25\r\n\tTHRESHOLD=0.02\r\n" + block},
        {"every line of the key", "KARAFUDA=1\r\nX // KARAFUDA=2\r\nKA RA FUDA = 3\r\n",
         "KARAFUDA = 25\r\nX // KARAFUDA=2\r\nKARAFUDA = 25\r\n"},
        {"added above the card-set block", "MA_SIMONOKU = 1.5\r\n" + block, "MA_SIMONOKU = 1.5\r\nKARAFUDA = 25\r\n" + block},
        {"added at the end, after a last line without its line feed", "MA_SIMONOKU = 1.5", "MA_SIMONOKU = 1.5\r\nKARAFUDA = 25\r\n"},
        {"a commented-out line is not the setting", "//KARAFUDA = 10\r\n", "//KARAFUDA = 10\r\nKARAFUDA = 25\r\n"},
        {"an empty file", "", "KARAFUDA = 25\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(config, c.before);
        EXPECT_TRUE(save_setting("KARAFUDA", "25"));
        EXPECT_EQ(read_bytes(config), bytes_of(c.after));
        load(c.after);
        EXPECT_EQ(g_settings.karafuda, 25);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

// A line of more than 1000 kept characters is read as several lines, each setting what it holds:
// the rewrite must replace exactly the lines the reader sees, and no other setting may change.
TEST_F(ConfigFile, SavingASettingSeesLongLinesAsTheReaderDoes)
{
    // 10 + 990 and 15 + 985 characters fill a line up to the reader's limit.
    const std::string x990(990, 'x'), x985(985, 'x');
    // A FUDASET line of 999 kept characters ending the file without a line end: any line end
    // written after it would become its 1000th character.
    const std::string last_set = "FUDASET=0:t:" + std::string(999 - 12, 'a');
    struct Case {
        const char* name;
        std::string before;
    } cases[] = {
        {"the key again in the rest of its own long line", "KARAFUDA=1" + x990 + "KARAFUDA=3\r\n"},
        // Seen: the save reported success and the next start read 3.
        {"the key in the rest of another key's long line",
         "KARAFUDA=1\r\nTHRESHOLD=0.5//" + x985 + "KARAFUDA=3\r\n"},
        // Seen: THRESHOLD went back to its default.
        {"another key in the rest of a long line", "KARAFUDA=1" + x990 + "THRESHOLD=0.5\r\nMA_SIMONOKU=2\r\n"},
        {"a full last line without its line end", "THRESHOLD=0.5\r\n" + last_set},
        {"a full last line that continues a long one", "THRESHOLD=0.5//" + x985 + last_set},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        Settings want = g_settings;
        const std::vector<Fudaset> sets = g_fudaset_list;
        want.karafuda = 25;
        write_text(config, c.before);
        ASSERT_TRUE(save_setting("KARAFUDA", "25"));
        load(read_text(config));
        expect_settings(want, c.name);
        ASSERT_EQ(g_fudaset_list.size(), sets.size());
        for (size_t i = 0; i < sets.size(); i++) EXPECT_EQ(g_fudaset_list[i].kimariji_text, sets[i].kimariji_text);
    }
}

// Several keys in one save: each line of a key present is replaced where it stands, the new keys
// go above the card-set block (or at the end) in the order given, and the file is the one that
// saving the keys one after another would leave, byte for byte.
TEST_F(ConfigFile, SavingSeveralSettingsWritesWhatSavesOneByOneWould)
{
    const std::string block = "//fudaset_begin\r\nDEFAULT_FUDASET_INDEX = 1\r\nFUDASET = 1:全て:あ\r\n//fudaset_end\r\n";
    const std::string x990(990, 'x');
    const std::string last_set = "FUDASET=0:t:" + std::string(999 - 12, 'a');
    const std::vector<SettingLine> lines = {{"MA_SIMONOKU", "1.37"}, {"KARAFUDA", "25"}, {"THRESHOLD", "0.020"}};
    struct Case {
        const char* name;
        std::string before, after;  // after empty: only compared with the saves one by one
    } cases[] = {
        {"all present, comments and odd line ends kept",
         "// 間\r\nTHRESHOLD=0.5 // 雑音\nKARAFUDA = 10\r\n\tMA_SIMONOKU=2\r\n" + block,
         "// 間\r\nTHRESHOLD = 0.020\r\nKARAFUDA = 25\r\nMA_SIMONOKU = 1.37\r\n" + block},
        {"the new ones above the block in the order given", "KARAFUDA=1\r\n" + block,
         "KARAFUDA = 25\r\nMA_SIMONOKU = 1.37\r\nTHRESHOLD = 0.020\r\n" + block},
        {"the new ones at the end, after a last line without its line feed", "// メモ",
         "// メモ\r\nMA_SIMONOKU = 1.37\r\nKARAFUDA = 25\r\nTHRESHOLD = 0.020\r\n"},
        {"an empty file", "", "MA_SIMONOKU = 1.37\r\nKARAFUDA = 25\r\nTHRESHOLD = 0.020\r\n"},
        {"a key again in the rest of a long line", "KARAFUDA=1" + x990 + "MA_SIMONOKU=3\r\n", ""},
        {"a full last line without its line end", "THRESHOLD=0.5\r\n" + last_set, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(config, c.before);
        for (const SettingLine& line : lines) ASSERT_TRUE(save_setting(line.key, line.value));
        const Bytes one_by_one = read_bytes(config);
        if (!c.after.empty()) {
            EXPECT_EQ(one_by_one, bytes_of(c.after));
        }

        write_text(config, c.before);
        EXPECT_TRUE(save_settings(lines));
        EXPECT_EQ(read_bytes(config), one_by_one);
        EXPECT_FALSE(file_exists(user_file_temporary_path(config.c_str())));
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
    // Nothing to save: the file is not touched, not even made.
    ASSERT_TRUE(delete_file(config.c_str()));
    EXPECT_TRUE(save_settings({}));
    EXPECT_FALSE(path_exists(config.c_str()));
    // A rewrite that fails saves none of the keys.
    write_text(config, block);
    ASSERT_TRUE(make_folder(user_file_temporary_path(config.c_str()).c_str()));
    EXPECT_FALSE(save_settings(lines));
    EXPECT_EQ(read_bytes(config), bytes_of(block));
}

TEST_F(ConfigFile, SavingASettingMakesAMissingFileAndLeavesAnUnreadableOneAlone)
{
    EXPECT_TRUE(save_setting("JOKA_REPEAT", "1"));
    EXPECT_EQ(read_bytes(config), bytes_of("JOKA_REPEAT = 1\r\n"));

    ASSERT_TRUE(delete_file(config.c_str()));
    ASSERT_TRUE(make_folder(config.c_str()));
    EXPECT_FALSE(save_setting("JOKA_REPEAT", "0"));
    EXPECT_FALSE(file_exists(user_file_temporary_path(config.c_str())));
}

TEST_F(ConfigFile, AFailedSettingSaveLeavesTheOldFileWhole)
{
    const std::string old_file = "KARAFUDA = 10\r\n//fudaset_begin\r\n//fudaset_end\r\n";
    write_text(config, old_file);
    ASSERT_TRUE(make_folder(user_file_temporary_path(config.c_str()).c_str()));
    EXPECT_FALSE(save_setting("KARAFUDA", "50"));
    EXPECT_EQ(read_bytes(config), bytes_of(old_file));
}

}  // namespace
