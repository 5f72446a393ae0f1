// A program kept in a folder it cannot write (a shared or protected folder, Program Files), or on
// a disk that fills up: it reads as ever, every save that fails says so, nothing on disk changes
// and nothing is left in the folder; once there is room again, the next save works.
#include <cstdlib>
#include <fstream>
#include <map>

#include "adjustment_window_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest ReadOnlyFolder;
typedef ProgramTest FullDisk;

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
    // Lazily: a program still running in it (a test that failed half-way) keeps it busy.
    ~ReadOnlyMount() { std::system(("umount -l '" + folder.string() + "' 2>/dev/null").c_str()); }
};

// Every file below the folder with its bytes.
static std::map<std::string, std::string> contents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? read_file(entry.path()) : "<folder>";
    return files;
}

// Answers the box with this caption and text (UTF-8) with Enter.
static void answer_box(const std::string& caption, const std::string& text)
{
    std::string box = wait_for_message_box(caption, text);
    ASSERT_NE(box, "");
    press_keys(box, {"Return"});
}

// Every save fails and says so, once each (the position once, not at every step); the reading
// goes on; nothing on disk changes; quitting works.
TEST_F(ReadOnlyFolder, EverySaveThatFailsSaysSoAndTheFolderStaysAsItWas)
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
    // Two steps, as from any folder. The position cannot be saved: the first step says so.
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    expect_pair(wait_for_sounds(folder, CaptureMark(), 2), 0, 5, RATE / 2);
    answer_box("エラー", "エラー:[yominum.txt]を保存できませんでした\r\n読んだ位置は、次に起動したときには続きません。");
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(2, 100));
    expect_pair(wait_for_sounds(folder, mark, 2), 5, 17, RATE / 2);
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));
    EXPECT_TRUE(message_boxes().empty()) << "the position was reported again";

    // 設定(&S) > 序歌の下の句を繰り返す(&J): config.txt cannot be rewritten.
    press_keys(program.window, {"alt+s", "j"});
    answer_box("エラー", "コンフィグファイル書き込みエラー");

    // メニュ(&F) > シャッフル(&S), Yes: the order on disk is kept, and the game starts it again.
    press_keys(program.window, {"alt+f", "s"});
    std::string box = wait_for_message_box("", "札をシャッフルし、最初から読み直してよろしいですか？");
    ASSERT_NE(box, "");
    press_keys(box, {"y"});
    answer_box("エラー", "エラー:[yomilist.txt]を保存できませんでした\r\n札の順番は前のまま、最初から読みます。");
    expect_title_becomes(program.window, main_title(0, 100));

    // The card set editor's OK: its sets cannot be written into config.txt.
    std::string editor = open_tool_window(program.window, {"alt+s", "s", "s"}, "札セット");
    ASSERT_NE(editor, "");
    press_keys(editor, {"alt+o"});
    answer_box("エラー", "コンフィグファイル書き込みエラー");
    EXPECT_TRUE(tool_window_closes("札セット", WINDOW_WAIT));

    // An adjustment window's save: the voice's volume file cannot be written.
    std::string window = open_tool_window(program.window, {"alt+y", "a"}, "音量調整");
    ASSERT_NE(window, "");
    WindowTexts layout = tool_window_texts("音量調整");
    type_into_edit(window, layout, ADJUST_UPPER_VALUE, "6");
    click_control(window, layout, ADJUST_SAVE);
    ShownQuestion save = wait_for_question("確認");
    ASSERT_NE(save.window, "");
    press_keys(save.window, {"y"});
    answer_box("エラー", "エラー:[replaygain.txt]を保存できませんでした");
    // The change is still unsaved: closing asks before it drops it.
    press_keys(window, {"Escape"});
    ShownQuestion discard = wait_for_question("確認");
    ASSERT_NE(discard.window, "");
    press_keys(discard.window, {"y"});
    EXPECT_TRUE(tool_window_closes("音量調整", WINDOW_WAIT));

    // The reading goes on in the order kept, with the choice made though it could not be saved:
    // the prelude's lower verse twice, then card 5.
    mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(1, 100));
    std::vector<Sound> sounds = wait_for_sounds(folder, mark, 3);
    ASSERT_EQ(sounds.size(), 3u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[1].verse, lower_verse(0)) << describe(sounds);
    EXPECT_EQ(sounds[2].verse, upper_verse(5)) << describe(sounds);
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT));

    press_keys(program.window, {"Escape"});
    box = wait_for_message_box("", "本当に終了しますか？");
    ASSERT_NE(box, "");
    press_keys(box, {"y"});
    ASSERT_TRUE(wait_for_exit(program.process, EXIT_WAIT)) << "the program did not end";
    EXPECT_EQ(program.process.exit_code, 0);
    EXPECT_EQ(contents(folder.program), before) << "the folder changed";
}

// A small file system of its own (tmpfs) mounted over the folder for the life of the record;
// `made` is false when this machine cannot mount.
struct SmallDisk {
    fs::path folder;
    bool made = false;
    explicit SmallDisk(const fs::path& path) : folder(path)
    {
        made = std::system(("mount -t tmpfs -o size=16m tmpfs '" + folder.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~SmallDisk() { std::system(("umount -l '" + folder.string() + "' 2>/dev/null").c_str()); }
};

// Fills the file system the path lies on: a file of zeros that grows until no byte more fits.
static void fill_up(const fs::path& filler)
{
    std::ofstream out(filler, std::ios::binary);
    std::vector<char> block(64 * 1024, 0);
    while (out.write(block.data(), (std::streamsize)block.size())) {
    }
    out.close();
    // What is left after the last whole block, a byte at a time.
    for (;;) {
        std::ofstream more(filler, std::ios::binary | std::ios::app);
        if (!more.put(0) || !more.flush()) break;
    }
}


// Opens 音量調整, types a value for the upper verse of the card read next and saves it (Yes to
// the question); then `after` (an error box to answer, or nothing) and the window is closed,
// dropping the value when it could not be saved.
static void save_volume(const RunningProgram& program, const std::string& value, const std::string& error = "")
{
    std::string window = open_tool_window(program.window, {"alt+y", "a"}, "音量調整");
    ASSERT_NE(window, "");
    WindowTexts layout = tool_window_texts("音量調整");
    type_into_edit(window, layout, ADJUST_UPPER_VALUE, value);
    click_control(window, layout, ADJUST_SAVE);
    ShownQuestion save = wait_for_question("確認");
    ASSERT_NE(save.window, "");
    press_keys(save.window, {"y"});
    if (!error.empty()) answer_box("エラー", error);
    press_keys(window, {"Escape"});
    if (!error.empty()) {
        ShownQuestion discard = wait_for_question("確認");
        ASSERT_NE(discard.window, "");
        press_keys(discard.window, {"y"});
    }
    EXPECT_TRUE(tool_window_closes("音量調整", WINDOW_WAIT));
    // Its X window lingers a moment after the window has closed: the next opening must not find it.
    EXPECT_TRUE(wait_until([] { return visible_windows(exact_name("音量調整")).empty(); }, WINDOW_WAIT));
}

// The card set editor opened and left with OK, which writes its sets into config.txt.
static void card_sets_ok(const RunningProgram& program)
{
    std::string editor = open_tool_window(program.window, {"alt+s", "s", "s"}, "札セット");
    ASSERT_NE(editor, "");
    press_keys(editor, {"alt+o"});
}

// Its X window lingers a moment after the editor has closed.
static void card_sets_gone()
{
    EXPECT_TRUE(tool_window_closes("札セット", WINDOW_WAIT));
    EXPECT_TRUE(wait_until([] { return visible_windows(exact_name("札セット")).empty(); }, WINDOW_WAIT));
}

TEST_F(FullDisk, ASaveThatRunsOutOfRoomKeepsTheOldFileAndTheNextSaveWorks)
{
    TestFolder folder = make_test_folder();
    SmallDisk disk(folder.program);
    if (!disk.made) GTEST_SKIP() << "this machine cannot mount a file system of its own";
    fs::copy_file(program_exe(), folder.program / "hinarekota.exe");
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file({5, 17}));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", "MA_SIMONOKU = 0.5\nJOKA_REPEAT = 0");
    const fs::path volumes = folder.program / "@test" / "replaygain.txt";
    const fs::path config = folder.program / "config.txt";

    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    // A first save while there is room.
    save_volume(program, "3");
    ASSERT_TRUE(wait_until([&] { return !read_file(volumes).empty(); }, WINDOW_WAIT)) << "the first save did not work";
    const std::string saved_volumes = read_file(volumes), saved_config = read_file(config);

    // The disk fills up: both saves fail, say so, and leave the old files whole.
    fill_up(folder.program / "filler");
    save_volume(program, "6", "エラー:[replaygain.txt]を保存できませんでした");
    card_sets_ok(program);
    answer_box("エラー", "コンフィグファイル書き込みエラー");
    card_sets_gone();
    EXPECT_EQ(read_file(volumes), saved_volumes);
    EXPECT_EQ(read_file(config), saved_config);
    EXPECT_EQ(unfinished_saves(folder.program), std::vector<std::string>());

    // Room again: the same saves work.
    fs::remove(folder.program / "filler");
    save_volume(program, "6");
    EXPECT_TRUE(wait_until([&] { return read_file(volumes) != saved_volumes && !read_file(volumes).empty(); }, WINDOW_WAIT))
        << "the volume file was not saved once there was room";
    card_sets_ok(program);
    card_sets_gone();
    EXPECT_TRUE(wait_until([&] { return read_file(config).find("//fudaset_begin") != std::string::npos; }, WINDOW_WAIT))
        << "config.txt was not saved once there was room:\n" << utf8(read_file(config));
    EXPECT_EQ(unfinished_saves(folder.program), std::vector<std::string>());
    EXPECT_TRUE(message_boxes().empty());
}
