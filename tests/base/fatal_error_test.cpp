// The fatal error report: the box, the exact bytes of hinarekota_log.txt (CR LF, Shift-JIS) and
// the bounds of its folder listing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "base/app_paths.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/process.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "voices/voices.h"

namespace {

const std::string RULE = "---------------\r\n";

// Runs a call that must end the process with code 0 after the box; the box's text.
std::string run_to_end(const std::function<void()>& call)
{
    try {
        call();
    } catch (const HeadlessProcessEnd& end) {
        EXPECT_EQ(end.code, 0);
        EXPECT_TRUE(headless_main_window_destroyed());
        const auto& boxes = headless_shown_boxes();
        if (boxes.size() != 1) return "(" + std::to_string(boxes.size()) + " boxes)";
        EXPECT_EQ(boxes[0].owner, TEST_MAIN_WINDOW);
        EXPECT_EQ(u8(boxes[0].caption), u8("エラー"));
        EXPECT_EQ(boxes[0].style, (unsigned)BOX_OK);
        return boxes[0].text;
    }
    return "(the process went on)";
}

// The listing of base_dir: each top-level entry's block of lines (LF ends), put in the order the
// file system gives the entries; "hinarekota_log.txt" is there too, since the log is created
// before the folder is listed.
std::string listing(const std::map<std::string, std::string>& blocks)
{
    std::map<std::string, std::string> all = blocks;
    all["hinarekota_log.txt"] = " hinarekota_log.txt\n";
    std::vector<FolderEntry> entries;
    EXPECT_TRUE(list_folder(g_app_paths.base_dir, &entries));
    EXPECT_EQ(entries.size(), all.size());
    std::string text;
    for (const FolderEntry& e : entries) {
        auto it = all.find(e.name);
        if (it == all.end()) {
            ADD_FAILURE() << "unexpected entry " << u8(e.name);
            continue;
        }
        text += it->second;
    }
    return text;
}

// Text with its LF line ends as CR LF, as the log stores them.
std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The log's head: everything before the listing.
std::string head(const std::string& message, const std::vector<std::string>& voices, int current,
                 const std::string& default_yomite)
{
    std::string text = RULE + "エラーメッセージ => '" + message + "'\r\n";
    text += "見つけた読手フォルダ:" + std::to_string(voices.size()) + "個 => \r\n";
    for (size_t i = 0; i < voices.size(); i++) text += "   (" + std::to_string(i) + ")" + voices[i] + "\r\n";
    text += "デフォルトの読手: (" + std::to_string(current) + ")" + default_yomite + "\r\n";
    text += RULE + "[" + g_app_paths.base_dir + "]のファイル一覧\r\n";
    return text;
}

std::string read_log() { return file_exists(g_app_paths.log_path) ? read_text(g_app_paths.log_path) : "(no log)"; }

class FatalError : public ::testing::Test {
protected:
    void SetUp() override { base = reset_program_state("fatal"); }
    void TearDown() override { reset_voices(); }

    std::string base;
};

TEST_F(FatalError, NoVoiceFolderLogsCountZeroAndTheDefaultSetting)
{
    struct {
        const char* default_yomite;
        const char* default_line;  // as the log shows it
    } cases[] = {
        {"読手ソ表", "デフォルトの読手: (0)読手ソ表\r\n"},
        // An empty setting: the line ends right after the parenthesis.
        {"", "デフォルトの読手: (0)\r\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(u8(c.default_yomite));
        SetUp();
        strcpy(g_settings.default_yomite, c.default_yomite);
        write_text(base + "\\config.txt", "x");
        ASSERT_TRUE(make_folder((base + "\\voices").c_str()));
        write_text(base + "\\voices\\a.ogg", "");
        std::string message = "エラー:読みデータが入ったフォルダが見つかりません";
        EXPECT_EQ(u8(run_to_end(scan_yomite_folders)), u8(message));

        std::string want = RULE + "エラーメッセージ => '" + message + "'\r\n" + "見つけた読手フォルダ:0個 => \r\n" +
                           c.default_line + RULE + "[" + base + "]のファイル一覧\r\n" +
                           crlf(listing({{"config.txt", " config.txt\n"}, {"voices", " -voices\n  a.ogg\n"}})) + RULE;
        EXPECT_EQ(read_log(), want) << "got:\n" << u8(read_log()) << "want:\n" << u8(want);
    }
}

TEST_F(FatalError, AVoiceMissingAFileIsNamedInTheLog)
{
    // Two voices, one file each; B is the default but lacks its clips.
    for (const char* name : {"@A", "@B"}) {
        ASSERT_TRUE(make_folder((base + "\\" + name).c_str()));
        write_text(base + "\\" + name + "\\v_000_2.ogg", "");
    }
    strcpy(g_settings.default_yomite, "B");
    HeadlessMenuItem check;
    check.command = COMMAND_CHECK_VOICES;
    headless_menu() = {check};
    scan_yomite_folders();
    ASSERT_EQ(g_yomite_names.size(), 2u);
    int current = g_current_yomite;
    ASSERT_EQ(g_yomite_names[(size_t)current], "B");

    std::string message = "エラー:[" + base + "\\@B\\v_001_1.ogg]が見つかりません";
    EXPECT_EQ(u8(run_to_end(select_voice)), u8(message));
    std::string want = head(message, g_yomite_names, current, "B") +
                       crlf(listing({{"@A", " -@A\n  v_000_2.ogg\n"}, {"@B", " -@B\n  v_000_2.ogg\n"}})) + RULE;
    EXPECT_EQ(read_log(), want) << "got:\n" << u8(read_log()) << "want:\n" << u8(want);
}

TEST_F(FatalError, NestedFoldersAreIndentedOneSpacePerLevel)
{
    // One entry per folder below the top, so their order is fixed.
    ASSERT_TRUE(make_folder((base + "\\一").c_str()));
    ASSERT_TRUE(make_folder((base + "\\一\\ソ表").c_str()));
    ASSERT_TRUE(make_folder((base + "\\一\\ソ表\\three").c_str()));
    write_text(base + "\\一\\ソ表\\three\\deep.ogg", "");
    ASSERT_TRUE(make_folder((base + "\\empty").c_str()));
    write_text(base + "\\top.txt", "");
    g_yomite_names = {"A"};
    g_current_yomite = 0;

    std::string message = "エラー:Waveデバイスを開けません";
    EXPECT_EQ(u8(run_to_end([] { fatal_error("エラー:Waveデバイスを開けません", nullptr); })), u8(message));
    std::string want = head(message, {"A"}, 0, "") +
                       crlf(listing({{"一", " -一\n  -ソ表\n   -three\n    deep.ogg\n"},
                                     {"empty", " -empty\n"},
                                     {"top.txt", " top.txt\n"}})) +
                       RULE;
    EXPECT_EQ(read_log(), want) << "got:\n" << u8(read_log()) << "want:\n" << u8(want);
}

TEST_F(FatalError, TheMessageFillsItsOneArgumentAndIsCutAtACharacter)
{
    struct {
        const char* format;
        std::string argument;  // "(none)": no argument
        std::string shown;
    } cases[] = {
        {"エラー:原因不明", "(none)", "エラー:原因不明"},
        {"エラー:[%s]が見つかりません", "C:\\ソ表\\%d.ogg", "エラー:[C:\\ソ表\\%d.ogg]が見つかりません"},
        // 8 bytes, then two-byte characters: 1023 bytes would end inside one.
        {"エラー:[%s]", "", ""},
    };
    std::string long_argument;
    for (int i = 0; i < 1000; i++) long_argument += "あ";
    cases[2].argument = long_argument;
    cases[2].shown = "エラー:[" + long_argument.substr(0, 1014);
    for (auto& c : cases) {
        SetUp();
        const char* argument = c.argument == "(none)" ? nullptr : c.argument.c_str();
        std::string text = run_to_end([&] { fatal_error(c.format, argument); });
        EXPECT_EQ(text.size(), c.shown.size());
        EXPECT_EQ(u8(text), u8(c.shown));
        std::string log = read_log();
        EXPECT_EQ(log.substr(0, log.find("\r\n", RULE.size()) + 2), RULE + "エラーメッセージ => '" + c.shown + "'\r\n");
    }
}

// The log replaces the last one in one step: the new one whole, listed once and with nothing
// left beside it; or, when it cannot be written (here its new file cannot be made), the last one
// as it was, never a log cut off half-way.
TEST_F(FatalError, ANewLogReplacesTheLastInOneStep)
{
    const std::string old_log = "---------------\r\nエラーメッセージ => '前のエラー'\r\n";
    std::string spare = user_file_temporary_path(g_app_paths.log_path);
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "the new file cannot be made" : "written");
        write_text(g_app_paths.log_path, old_log);
        if (blocked) {
            ASSERT_TRUE(make_folder(spare.c_str()));
        }
        run_to_end([] { fatal_error("エラー:原因不明", nullptr); });
        if (blocked) {
            EXPECT_EQ(read_log(), old_log);
            continue;
        }
        std::string want = head("エラー:原因不明", {}, 0, "") + crlf(listing({})) + RULE;
        EXPECT_EQ(read_log(), want) << "got:\n" << u8(read_log()) << "want:\n" << u8(want);
        EXPECT_FALSE(path_exists(spare.c_str()));
    }
}

TEST_F(FatalError, ALogThatCannotBeCreatedStillEndsTheProcess)
{
    ASSERT_TRUE(make_folder(g_app_paths.log_path));  // a folder where the log would be
    EXPECT_EQ(u8(run_to_end([] { fatal_error("エラー:原因不明", nullptr); })), u8("エラー:原因不明"));
    std::vector<FolderEntry> entries;
    EXPECT_TRUE(list_folder(g_app_paths.log_path, &entries));
    EXPECT_TRUE(entries.empty());
}

// Links and paths beyond 260 bytes cannot be made by the tests on Windows without rights the
// test machine may lack.
#ifndef _WIN32
TEST_F(FatalError, ALinkBackUpTheTreeIsListedOnceAndNotFollowed)
{
    ASSERT_TRUE(make_folder((base + "\\loop").c_str()));
    std::string link = sjis_to_utf8(base + "\\loop\\up");
    for (char& c : link)
        if (c == '\\') c = '/';
    ASSERT_EQ(symlink("..", link.c_str()), 0);

    run_to_end([] { fatal_error("エラー:原因不明", nullptr); });
    std::string want = head("エラー:原因不明", {}, 0, "") + crlf(listing({{"loop", " -loop\n  -up\n"}})) + RULE;
    EXPECT_EQ(read_log(), want) << "got:\n" << u8(read_log()) << "want:\n" << u8(want);
}

TEST_F(FatalError, AFolderWhosePathDoesNotFitIsNamedButNotOpened)
{
    std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
    ASSERT_TRUE(make_folder((base + "\\" + a).c_str()));
    ASSERT_TRUE(make_folder((base + "\\" + a + "\\" + b).c_str()));
    ASSERT_TRUE(make_folder((base + "\\" + a + "\\" + b + "\\" + c).c_str()));
    write_text(base + "\\" + a + "\\" + b + "\\" + c + "\\hidden.txt", "");
    ASSERT_LT((base + "\\" + a + "\\" + b).size(), size_t(PATH_SIZE));
    ASSERT_GE((base + "\\" + a + "\\" + b + "\\" + c).size(), size_t(PATH_SIZE));

    run_to_end([] { fatal_error("エラー:原因不明", nullptr); });
    std::string want = head("エラー:原因不明", {}, 0, "") +
                       crlf(listing({{a, " -" + a + "\n  -" + b + "\n   -" + c + "\n"}})) + RULE;
    EXPECT_EQ(read_log(), want) << "got:\n" << u8(read_log()) << "want:\n" << u8(want);
}
#endif

}  // namespace
