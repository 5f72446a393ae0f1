// A program kept in a folder it cannot write (a shared or protected folder): it reads as ever,
// the position simply goes unsaved, a setting that cannot be saved says so, and nothing is left
// in the folder.
#include <cstdlib>
#include <fstream>
#include <map>

#include "program_steps.h"
#include "program_test.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest ReadOnlyFolder;

enum { RATE = 22050 };

// The folder mounted read-only over itself for the life of the record: the tests run as root, for
// whom a folder without write permission is still writable. `made` is false when this machine
// cannot mount.
struct ReadOnlyMount {
    fs::path folder;
    bool made = false;
    explicit ReadOnlyMount(const fs::path& path) : folder(path)
    {
        std::string quoted = "'" + folder.string() + "'";
        if (std::system(("mount --bind " + quoted + " " + quoted + " 2>/dev/null").c_str()) != 0) return;
        made = true;
        if (std::system(("mount -o remount,bind,ro " + quoted + " 2>/dev/null").c_str()) != 0) made = false;
    }
    ~ReadOnlyMount() { std::system(("umount '" + folder.string() + "' 2>/dev/null").c_str()); }
};

// Every file below the folder with its bytes.
static std::map<std::string, std::string> contents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? read_file(entry.path()) : "<folder>";
    return files;
}

TEST_F(ReadOnlyFolder, TwoStepsAreReadAndAFailedSaveIsReported)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 0.5\nJOKA_REPEAT = 0");
    const std::map<std::string, std::string> before = contents(folder.program);
    ReadOnlyMount mount(folder.program);
    if (!mount.made) GTEST_SKIP() << "this machine cannot mount a folder read-only";
    std::ofstream probe(folder.program / "probe.txt");
    ASSERT_FALSE(probe.is_open()) << "the folder is still writable";

    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    // Two steps, as from any folder: the position cannot be saved, which is no error.
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    std::vector<Sound> sounds = wait_for_sounds(folder, 0, 2);
    ASSERT_EQ(sounds.size(), 2u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[1].verse, upper_verse(5)) << describe(sounds);
    EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, RATE / 2);
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(2, 100));
    sounds = wait_for_sounds(folder, 1, 2);
    ASSERT_EQ(sounds.size(), 2u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(5)) << describe(sounds);
    EXPECT_EQ(sounds[1].verse, upper_verse(17)) << describe(sounds);
    EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, RATE / 2);
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    EXPECT_TRUE(message_boxes().empty());

    // 設定(&S) > 序歌の下の句を繰り返す(&J): config.txt cannot be rewritten, and the player is told.
    press_keys(program.window, {"alt+s", "j"});
    std::string box = wait_for_message_box("エラー", "コンフィグファイル書き込みエラー");
    ASSERT_NE(box, "");
    press_keys(box, {"Return"});

    press_keys(program.window, {"Escape"});
    box = wait_for_message_box("", "本当に終了しますか？");
    ASSERT_NE(box, "");
    press_keys(box, {"y"});
    ASSERT_TRUE(wait_for_exit(program.process, EXIT_WAIT)) << "the program did not end";
    EXPECT_EQ(program.process.exit_code, 0);
    EXPECT_EQ(contents(folder.program), before) << "the folder changed";
}
