// 読手 › 録音 as a club's reader uses it: a new voice made in the window, a whole folder of WAV
// files brought into it, the voice joining the voice menu with the audio check offered (and
// passed), and a step then read in the new voice with the right tones and the pause exact.
#include <cmath>
#include <cstdio>

#include "adjustment_window_steps.h"
#include "diagnostics_steps.h"
#include "export_steps.h"
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

class Studio : public ProgramTest {
protected:
    void TearDown() override
    {
        ProgramTest::TearDown();
        remove_export_folder_on_drive_c();
    }
};

namespace {

const char CAPTION[] = "録音";

enum {
    STUDIO_VOICE = 1701,
    STUDIO_NEW_NAME = 1702,
    STUDIO_NEW = 1703,
    STUDIO_FORMAT = 1704,
    STUDIO_VERSES = 1705,
    STUDIO_IMPORT = 1714,
    STUDIO_PROGRESS = 1715,
    STUDIO_REPORT = 1716,
};

// The imported voice's rate, the test voice's: the captured steps are analysed at it.
enum { RATE = 22050 };

// Writes a take as a sound editor would: a 16-bit mono WAV file of the verse's tone (the test
// voice's: 400 + 10 x its index Hz) for 0.6 s between silences.
void write_take_wav(const fs::path& path, int card, int half)
{
    const int index = 2 * card + half - 1;
    const double frequency = 400 + 10 * index;
    const int tone = int(0.6 * RATE), fade = int(0.01 * RATE);
    std::vector<int16_t> samples(size_t(0.5 * RATE), 0);
    for (int i = 0; i < tone; i++) {
        double edge = std::min({1.0, double(i) / fade, double(tone - 1 - i) / fade});
        samples.push_back(int16_t(std::lround(16384 * edge * std::sin(2 * M_PI * frequency * i / RATE))));
    }
    samples.resize(samples.size() + size_t(0.7 * RATE), 0);
    std::string bytes = "RIFF";
    auto put32 = [&](uint32_t v) {
        for (int b = 0; b < 4; b++) bytes.push_back(char(v >> (8 * b)));
    };
    auto put16 = [&](uint32_t v) {
        for (int b = 0; b < 2; b++) bytes.push_back(char(v >> (8 * b)));
    };
    const uint32_t data = uint32_t(samples.size() * 2);
    put32(36 + data);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(RATE);
    put32(RATE * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(data);
    bytes.append(reinterpret_cast<const char*>(samples.data()), data);
    write_file(path, bytes);
}

}  // namespace

TEST_F(Studio, AFolderOfWavFilesBecomesAVoiceThatIsCheckedAndRead)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    const fs::path wavs = folder.root / "wavs";
    fs::create_directories(wavs);
    for (int card = 0; card <= 100; card++)
        for (int half = 1; half <= 2; half++) {
            char name[32];
            snprintf(name, sizeof name, "club_%03d_%d.wav", card, half);
            write_take_wav(wavs / name, card, half);
        }
    write_file(wavs / "readme.txt", "takes of the club's reader\n");
    make_export_folder_on_drive_c(wavs);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    std::string window = open_tool_window(program.window, {"alt+y", "r"}, CAPTION);
    ASSERT_NE(window, "");
    WindowTexts layout = tool_window_texts(CAPTION);
    EXPECT_EQ(list_items(layout, STUDIO_VERSES).size(), 202u);
    ASSERT_TRUE(type_into_edit(window, layout, STUDIO_NEW_NAME, "club"));
    ASSERT_TRUE(click_control(window, layout, STUDIO_NEW));
    ASSERT_TRUE(wait_for_control_text(CAPTION, STUDIO_FORMAT, "録音の形式: 最初の録音で決まります"));
    EXPECT_TRUE(fs::is_directory(folder.program / "録音中@club"));

    ASSERT_TRUE(click_control(window, layout, STUDIO_IMPORT));
    ASSERT_TRUE(choose_export_folder_in_browser());
    // 202 takes encoded under Wine on a shared machine: generous.
    ShownQuestion question;
    ASSERT_TRUE(wait_until(
        [&] {
            for (const std::string& box : message_boxes())
                if (box.find("音声ファイルチェックをしますか") != std::string::npos) return true;
            return false;
        },
        300))
        << "no question at the end of the import";
    question = wait_for_question("確認");
    ASSERT_NE(question.window, "");
    EXPECT_EQ(question.text, "読手「club」の録音がそろい、読手のメニューに入りました。\r\n音声ファイルチェックをしますか？");
    EXPECT_TRUE(fs::exists(folder.program / "@club" / "club_000_1.ogg"));
    EXPECT_TRUE(fs::exists(folder.program / "@club" / "club_100_2.ogg"));
    EXPECT_FALSE(fs::exists(folder.program / "録音中@club"));
    press_keys(question.window, {"y"});

    // The check opens on the new voice and finds nothing wrong.
    std::string check = wait_for_window(exact_name("音声ファイルチェック"), WINDOW_WAIT);
    ASSERT_NE(check, "");
    WindowTexts checked = run_check(check, 120);
    EXPECT_NE(control_text(checked, 1203).find("エラーはありませんでした。"), std::string::npos)
        << control_text(checked, 1203);
    EXPECT_EQ(occurrences(control_text(checked, 1202), "club_"), 201u);
    press_keys(check, {"Escape"});
    ASSERT_TRUE(tool_window_closes("音声ファイルチェック", WINDOW_WAIT));

    WindowTexts after = tool_window_texts(CAPTION);
    EXPECT_EQ(control_text(after, STUDIO_PROGRESS), "202個のファイルを取り込みました");
    EXPECT_EQ(control_text(after, STUDIO_REPORT), "[readme.txt] どの句のファイルか名前からわかりません\r\n");
    press_keys(window, {"Escape"});
    ASSERT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT));

    // The voice menu holds the new voice below the test voice; the first step reads in it.
    press_keys(program.window, {"alt+y", "Down", "Return"});
    std::vector<int> order = cards_of_order_file(read_file(folder.program / "yomilist.txt"));
    ASSERT_EQ(order.size(), 100u);
    click_read_button(program.window);
    std::vector<Sound> sounds = wait_for_sounds(folder, 0, 2);
    // The program's own trimming of the takes (0.1 s before the lower verse's first loud frame,
    // 0.1 s after the upper verse's last) is the reading's; the pause is MA_SIMONOKU, 1 s.
    expect_pair(sounds, 0, order[0], RATE);
}
