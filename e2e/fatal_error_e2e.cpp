// Installations the program cannot read from: the error message, the log file beside the
// program (byte for byte, Shift-JIS with CR LF) and the end of the process.
#include <algorithm>

#include "program_steps.h"
#include "program_test.h"
#include "x11_desktop.h"

typedef ProgramTest FatalError;

// A folder's entries in the order the program finds them: Wine, like NTFS, gives them sorted by
// name without regard to letter case.
static std::vector<fs::directory_entry> entries_of(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
    auto key = [](const fs::directory_entry& e) {
        std::string name = e.path().filename().string(), upper = name;
        for (char& c : upper) c = (char)toupper((unsigned char)c);
        return std::make_pair(upper, name);
    };
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return entries;
}

// The log's listing of a folder: one line per entry, indented one space per level, folders
// as "-name" followed by their contents.
static std::string listing(const fs::path& folder, int depth)
{
    std::string lines;
    for (const fs::directory_entry& entry : entries_of(folder)) {
        std::string name = entry.path().filename().string();
        lines += std::string((size_t)depth, ' ') + (entry.is_directory() ? "-" + name : name) + "\n";
        if (entry.is_directory()) lines += listing(entry.path(), depth + 1);
    }
    return lines;
}

// The whole log as the program writes it: UTF-8 text made Shift-JIS with CR LF line ends.
static std::string log_file(const std::string& utf8_text)
{
    std::string crlf;
    for (char c : utf8_text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return sjis(crlf);
}

TEST_F(FatalError, MessageThenLogThenEnd)
{
    struct Voice {
        const char* name;
        const char* left_out;  // a clip file missing from it, "" for none
    };
    struct Case {
        const char* name;
        std::vector<Voice> voices;  // copies of the test voice
        const char* config;         // config.txt, "" for none
        const char* message;        // %s: the program folder's Windows path
        const char* voice_lines;    // the log's lines on the voices found
        const char* default_line;
    } cases[] = {
        {"no-voice-folder", {}, "DEFAULT_YOMITE = 田中", "エラー:読みデータが入ったフォルダが見つかりません",
         "見つけた読手フォルダ:0個 => \n", "デフォルトの読手: (0)田中\n"},
        {"voice-missing-one-file", {{"test", "tv_057_1.ogg"}}, "", "エラー:[%s\\@test\\tv_057_1.ogg]が見つかりません",
         "見つけた読手フォルダ:1個 => \n   (0)test\n", "デフォルトの読手: (0)\n"},
        // The configured voice is the one checked, and it lacks its very last file.
        {"chosen-voice-incomplete", {{"A", ""}, {"B", "tv_100_2.ogg"}}, "DEFAULT_YOMITE = B",
         "エラー:[%s\\@B\\tv_100_2.ogg]が見つかりません", "見つけた読手フォルダ:2個 => \n   (0)A\n   (1)B\n",
         "デフォルトの読手: (1)B\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder = make_test_folder(c.name);
        for (const Voice& voice : c.voices) install_test_voice(folder.program, voice.name, voice.left_out);
        if (*c.config) write_sjis_lines(folder.program / "config.txt", c.config);
        std::string message = c.message;
        if (message.find("%s") != std::string::npos)
            message.replace(message.find("%s"), 2, windows_path(folder.program));

        Program program = start_program(folder);
        std::string box = wait_for_message_box("エラー", message);
        if (box.empty()) continue;
        EXPECT_TRUE(is_running(program));
        press_keys(box, {"Return"});
        ASSERT_TRUE(wait_for_exit(program, EXIT_WAIT)) << "the program did not end after the error";
        EXPECT_EQ(program.exit_code, 0);
        EXPECT_EQ(visible_windows(MAIN_WINDOW_NAME).size(), 0u);

        std::string expected = "---------------\n"
                               "エラーメッセージ => '" + message + "'\n" +
                               c.voice_lines + c.default_line +
                               "---------------\n"
                               "[" + windows_path(folder.program) + "]のファイル一覧\n" +
                               listing(folder.program, 1) +
                               "---------------\n";
        std::string log = read_file(folder.program / "hinarekota_log.txt");
        EXPECT_EQ(log, log_file(expected)) << "as UTF-8:\n" << utf8(log);
        end_wine_session();
    }
}
