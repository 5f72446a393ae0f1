// A file the program saves, held open for a moment by another program of the same Windows
// session, as a virus scanner or a cloud drive's sync holds a file it has just seen change: held
// briefly, the save waits and goes through without a word; held for longer than the program
// waits, the save fails and says so as ever, the old file stays byte for byte and no new file is
// left beside it.
#include <functional>
#include <string>
#include <vector>

#include "program_steps.h"
#include "program_test.h"
#include "run_tool.h"
#include "window_texts.h"
#include "x11_desktop.h"

#ifndef E2E_HOLD_FILE_EXE
#error E2E_HOLD_FILE_EXE must name the helper program
#endif

typedef ProgramTest HeldFile;

// hold_file.exe running in the prefix, holding a file until its save has begun and then for a
// given time more. Null pid when it could not be started or did not get hold of the file.
static Program hold_file(const TestFolder& folder, const fs::path& file, int milliseconds)
{
    fs::path mark = folder.audio / "held";
    fs::remove(mark);
    // The new file a save writes first: the name's last character marked (the names here are ASCII).
    std::string new_file = windows_path(file);
    new_file.back() = '~';
    Program holder;
    holder.pid = start_tool({"wine", E2E_HOLD_FILE_EXE, windows_path(file), new_file, std::to_string(milliseconds),
                             windows_path(mark)},
                            wine_environment(), (folder.root / "hold_file.log").string());
    EXPECT_GT(holder.pid, 0) << "cannot start hold_file.exe";
    if (holder.pid <= 0) return holder;
    bool holding = wait_until([&] { return fs::exists(mark); }, WINDOW_WAIT);
    EXPECT_TRUE(holding) << "hold_file.exe did not get hold of " << file;
    return holder;
}


TEST_F(HeldFile, ASaveWaitsForAShortHoldAndReportsALongOne)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17, 33}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 0.5\nJOKA_REPEAT = 0");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    // A step saves the position at its end; 序歌の下の句を繰り返す(&J) saves config.txt.
    auto step = [&] { click_read_button(program.window); };
    auto toggle = [&] { press_keys(program.window, {"alt+s", "j"}); };
    struct Case {
        const char* file;
        int hold_ms;
        std::function<void()> save;
        std::string message;  // "" when the save goes through
    } cases[] = {
        {"yominum.txt", 300, step, ""},
        {"yominum.txt", 5000, step, "エラー:[yominum.txt]を保存できませんでした\r\n読んだ位置は、次に起動したときには続きません。"},
        {"config.txt", 300, toggle, ""},
        {"config.txt", 5000, toggle, "コンフィグファイル書き込みエラー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " held " + std::to_string(c.hold_ms) + " ms");
        const fs::path file = folder.program / c.file;
        const std::string before = read_file(file);
        Program holder = hold_file(folder, file, c.hold_ms);
        ASSERT_GT(holder.pid, 0);
        c.save();
        if (c.message.empty()) {
            EXPECT_TRUE(wait_until([&] { return read_file(file) != before; }, WINDOW_WAIT)) << "not saved";
        } else {
            std::string box = wait_for_message_box("エラー", c.message);
            ASSERT_NE(box, "");
            press_keys(box, {"Return"});
        }
        // The helper saw the save begin while it held the file (its new file appeared), then let go.
        ASSERT_TRUE(wait_for_exit(holder, WINDOW_WAIT)) << "hold_file.exe did not end";
        EXPECT_EQ(holder.exit_code, 0) << "the save did not begin while the file was held";
        EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
        if (c.message.empty()) EXPECT_NE(read_file(file), before);
        if (!c.message.empty()) EXPECT_EQ(read_file(file), before) << "the old file changed";
        EXPECT_EQ(unfinished_saves(folder.program), std::vector<std::string>());
        EXPECT_TRUE(message_boxes().empty());
    }
    // The reading went on: two steps, the second one's position kept only in the program.
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
    std::string config = read_file(folder.program / "config.txt");
    std::string compact;
    for (char ch : config)
        if (ch != ' ' && ch != '\t') compact += ch;
    EXPECT_NE(compact.find("JOKA_REPEAT=1"), std::string::npos) << utf8(config);
}
