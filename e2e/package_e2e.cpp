// The release zip as a player uses it: unpacked into a folder whose path holds Japanese characters
// and a space, the program started from there (from elsewhere as the current folder) finds the
// demo voice and the sample config.txt beside itself, shows no message, reads one step with the
// synthesised speech of the demo voice (the prelude's lower verse, exactly the configured pause,
// an upper verse), closes after its question and keeps its files in that folder. Runs only when
// HINAREKOTA_PACKAGE_ZIP names the zip (scripts/test.sh sets it after scripts/package.sh).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

#include "program_steps.h"
#include "program_test.h"
#include "run_tool.h"
#include "support/voice_tones.h"
#include "window_texts.h"
#include "x11_desktop.h"

namespace {

enum { RATE = 22050 };  // the demo voice's rate, and so that of what is played

fs::path package_zip()
{
    const char* zip = getenv("HINAREKOTA_PACKAGE_ZIP");
    return zip && *zip ? fs::absolute(zip) : fs::path();
}

class Package : public ProgramTest {
protected:
    void SetUp() override
    {
        if (package_zip().empty()) GTEST_SKIP() << "HINAREKOTA_PACKAGE_ZIP names no release zip";
    }
    void TearDown() override
    {
        if (!IsSkipped()) ProgramTest::TearDown();
    }
};

// The files below the folder, as paths relative to it.
std::set<std::string> files_below(const fs::path& folder)
{
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// The value of a setting in config.txt (Shift-JIS, "NAME = value" lines, "//" comments); NAN when
// the file does not set it.
double config_value(const fs::path& config, const std::string& key)
{
    std::istringstream lines(read_file(config));
    double value = NAN;
    const std::regex setting("^[ \t]*" + key + "[ \t]*=[ \t]*([0-9.]+)[ \t]*\r?$");
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        size_t comment = line.find("//");
        if (comment != std::string::npos) line.resize(comment);
        if (std::regex_match(line, match, setting)) value = std::stod(match[1]);
    }
    return value;
}

// The verses in the runs of sound: runs closer than `within` joined, as the pauses between the
// phrases of one verse are.
std::vector<LoudRun> verses_in(const std::vector<LoudRun>& runs, int64_t within)
{
    std::vector<LoudRun> verses;
    for (const LoudRun& run : runs) {
        if (!verses.empty() && run.first_loud - verses.back().last_loud < within)
            verses.back().last_loud = run.last_loud;
        else
            verses.push_back(run);
    }
    return verses;
}

double seconds(int64_t frames) { return (double)frames / RATE; }

}  // namespace

TEST_F(Package, UnpackedUnderAJapanesePathItReadsAStepWithTheDemoVoiceAndKeepsItsFilesBesideItself)
{
    // The zip unpacked as Windows' "extract all" does: its one folder inside the folder chosen.
    fs::path work = test_work_dir();
    fs::remove_all(work);
    fs::path chosen = work / "ひなれこた 配布";
    fs::create_directories(chosen);
    ToolResult unzip = run_tool({"python3", "-m", "zipfile", "-e", package_zip().string(), chosen.string()});
    ASSERT_EQ(unzip.status, 0) << "cannot unpack " << package_zip();
    std::vector<fs::path> tops{fs::directory_iterator(chosen), fs::directory_iterator()};
    ASSERT_EQ(tops.size(), 1u) << "the zip holds more than one folder";
    TestFolder folder;
    folder.root = work;
    folder.program = tops[0];
    folder.audio = work / "audio";
    fs::create_directories(folder.audio);
    ASSERT_TRUE(fs::exists(folder.program / "hinarekota.exe"));
    ASSERT_TRUE(fs::exists(folder.program / "@demo" / "demo_000_2.ogg"));
    std::set<std::string> packaged = files_below(folder.program);
    std::string config = read_file(folder.program / "config.txt");
    double pause = config_value(folder.program / "config.txt", "MA_SIMONOKU");
    if (std::isnan(pause)) pause = 1.0;  // the program's default

    // The sample config.txt loads without a message; the game starts at its beginning.
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(title_position(program.window), 0) << window_title(program.window);
    EXPECT_EQ(message_boxes(), std::vector<std::string>{});
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, WINDOW_WAIT));

    // One step: the button reads 中断 while it plays and 詠む again at its end.
    click_read_button(program.window);
    EXPECT_TRUE(wait_until([] { return read_button_text() == "中断"; }, STEP_WAIT)) << "the step did not start";
    EXPECT_TRUE(wait_until([] { return read_button_text() == "詠む"; }, STEP_WAIT)) << "the step did not end";
    EXPECT_EQ(title_position(program.window), 1) << window_title(program.window);

    // What was played: the first step of a game with a voice that has the prelude's upper verse,
    // so the prelude's upper verse, its lower verse (the two recordings joined with the pause
    // between them, their own silences kept), exactly the pause, and the upper verse of the first
    // card: three stretches of speech. Within a verse the synthesised voice pauses at most about
    // 0.35 s between its phrases.
    std::vector<fs::path> captures = capture_files(folder.audio);
    ASSERT_FALSE(captures.empty()) << "nothing was played";
    CapturedSound sound;
    ASSERT_TRUE(read_capture(captures[0], &sound));
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sample_rate, RATE);
    std::vector<LoudRun> verses =
        verses_in(loud_runs(sound.samples.data(), sound.samples.size(), RATE / 10), (int64_t)(0.6 * RATE));
    ASSERT_EQ(verses.size(), 3u) << "not the prelude's two verses and an upper verse with pauses between them";
    EXPECT_GE(seconds(verses[1].first_loud - verses[0].last_loud), pause - 0.05) << "the pause within the prelude";
    EXPECT_NEAR(seconds(verses[2].first_loud - verses[1].last_loud), pause, 0.15)
        << "the pause between the lower and the upper verse";
    for (const LoudRun& verse : verses) {
        double length = seconds(verse.last_loud - verse.first_loud);
        EXPECT_GT(length, 1.5) << "no spoken verse";
        EXPECT_LT(length, 10.0) << "no single verse";
    }

    // Closed from the menu, Yes to the question: the program ends.
    press_keys(program.window, {"alt+f", "x"});
    std::string box = wait_for_message_box("", "本当に終了しますか？");
    ASSERT_NE(box, "");
    press_keys(box, {"y"});
    ASSERT_TRUE(wait_for_exit(program.process, EXIT_WAIT)) << "the program did not end";
    EXPECT_EQ(program.process.exit_code, 0);

    // Its files beside itself: the game's order and position; config.txt as it was; nothing of
    // the release changed or lost.
    std::string order = read_file(folder.program / "yomilist.txt");
    EXPECT_EQ(order.size(), 500u) << "yomilist.txt: 100 lines of a card number";
    std::vector<int> cards = cards_of_order_file(order);
    std::sort(cards.begin(), cards.end());
    std::vector<int> hundred(100);
    for (int card = 1; card <= 100; card++) hundred[card - 1] = card;
    EXPECT_EQ(cards, hundred) << "yomilist.txt holds not every card once";
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "001");
    EXPECT_EQ(read_file(folder.program / "config.txt"), config);
    std::set<std::string> after = files_below(folder.program);
    for (const std::string& file : packaged) EXPECT_TRUE(after.count(file)) << file << " is gone";
    std::set<std::string> written;
    for (const std::string& file : after)
        if (!packaged.count(file)) written.insert(file);
    EXPECT_EQ(written, (std::set<std::string>{"yomilist.txt", "yominum.txt"}));
}
