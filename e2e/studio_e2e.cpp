// 読手 › 録音 as a club's reader uses it: a new voice made in the window, a whole folder of WAV
// files brought into it, the voice joining the voice menu with the audio check offered (and
// passed), and a step then read in the new voice with the right tones and the pause exact.
#include <vorbis/vorbisfile.h>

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
    STUDIO_RECORD = 1707,
    STUDIO_TIME = 1708,
    STUDIO_LEVEL = 1709,
    STUDIO_WARNING = 1710,
    STUDIO_ACCEPT = 1712,
    STUDIO_IMPORT = 1714,
    STUDIO_PROGRESS = 1715,
    STUDIO_REPORT = 1716,
    STUDIO_METER = 1717,
};

// The imported voice's rate, the test voice's: the captured steps are analysed at it.
enum { RATE = 22050 };

// Opens the studio from the voice menu and makes the new voice of the name in it: the window's X
// id and its layout; false (and the test has failed) when a step does not happen.
bool open_studio_on_new_voice(const std::string& main_window, const std::string& name, std::string* window,
                              WindowTexts* layout)
{
    *window = open_tool_window(main_window, {"alt+y", "r"}, CAPTION);
    if (window->empty()) return false;
    *layout = tool_window_texts(CAPTION);
    return type_into_edit(*window, *layout, STUDIO_NEW_NAME, name) && click_control(*window, *layout, STUDIO_NEW)
        && wait_for_control_text(CAPTION, STUDIO_FORMAT, "録音の形式: 最初の録音で決まります");
}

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

    std::string window;
    WindowTexts layout;
    ASSERT_TRUE(open_studio_on_new_voice(program.window, "club", &window, &layout));
    EXPECT_EQ(list_items(tool_window_texts(CAPTION), STUDIO_VERSES).size(), 202u);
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
    std::vector<Sound> sounds = wait_for_sounds(folder, CaptureMark(), 2);
    // The program's own trimming of the takes (0.1 s before the lower verse's first loud frame,
    // 0.1 s after the upper verse's last) is the reading's; the pause is MA_SIMONOKU, 1 s.
    expect_pair(sounds, 0, order[0], RATE);
}

namespace {

// The microphone: the ALSA file plugin puts the samples of a raw file in place of what the capture
// port of the tests' sound server records (silence, at the pace of a real device), and a plug
// device converts them to the format Wine opens the device in. The file holds 32-bit float mono
// samples at the server's rate, the format of its ports. (Behind ALSA's null device, which takes
// no time, Wine asks for more frames than the file plugin's buffer holds and gets none.) The
// playback device captures into the test's audio folder as every test's does.
const int MICROPHONE_RATE = 22050;  // the sound server's rate: scripts/e2e-test.sh starts it so

void use_microphone_file(const TestFolder& folder, const fs::path& raw)
{
    fs::create_directories(folder.audio);
    write_file(folder.audio / "asound.conf",
               "pcm.!default {\n  type asym\n  playback.pcm \"e2e_play\"\n  capture.pcm \"e2e_mic\"\n}\n"
               "pcm.e2e_play {\n  type file\n  slave.pcm \"plug:e2e_sink\"\n  file \"" +
                   (folder.audio / "capture.wav").string() + "\"\n  format \"wav\"\n  truncate false\n}\n"
                   "pcm.e2e_sink {\n  type jack\n  playback_ports { 0 system:playback_1 }\n}\n"
                   "pcm.e2e_mic {\n  type plug\n  slave.pcm \"e2e_mic_file\"\n}\n"
                   "pcm.e2e_mic_file {\n  type file\n  slave.pcm \"e2e_source\"\n  file \"/dev/null\"\n  infile \"" +
                   raw.string() + "\"\n  format \"raw\"\n}\n"
                   "pcm.e2e_source {\n  type jack\n  capture_ports { 0 system:capture_1 }\n}\n");
}

// The microphone's samples: `before` s of silence, `tone` s of a sine of the frequency at half of
// full scale, then silence to `total` s.
void write_microphone(const fs::path& raw, double before, double tone, double total, double frequency)
{
    const int rate = MICROPHONE_RATE;
    std::vector<float> samples(size_t(total * rate), 0.f);
    const size_t from = size_t(before * rate), to = from + size_t(tone * rate);
    for (size_t i = from; i < to; i++) samples[i] = float(0.5 * std::sin(2 * M_PI * frequency * double(i - from) / rate));
    write_file(raw, std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)));
}

// A recording decoded with the reference decoder: its rate, channels and samples.
bool decode_recording(const fs::path& path, int* rate, int* channels, std::vector<int16_t>* samples)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    *rate = int(ov_info(&file, -1)->rate);
    *channels = ov_info(&file, -1)->channels;
    char buffer[8192];
    int section = 0;
    long n;
    while ((n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
        samples->insert(samples->end(), reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer + n));
    ov_clear(&file);
    return n == 0;
}

}  // namespace

TEST_F(Studio, CardOnesUpperVerseIsRecordedFromTheMicrophoneTrimmedAndWritten)
{
    if (!getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "the microphone needs the tests' sound server";
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    const fs::path raw = folder.root / "microphone.raw";
    write_microphone(raw, 1.0, 1.5, 30.0, 660.0);
    use_microphone_file(folder, raw);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    std::string window;
    WindowTexts layout;
    ASSERT_TRUE(open_studio_on_new_voice(program.window, "mic", &window, &layout));
    ASSERT_TRUE(choose_list_item(STUDIO_VERSES, 2));  // 1 上

    ASSERT_TRUE(click_control(window, layout, STUDIO_RECORD));
    ASSERT_TRUE(wait_for_control_text(CAPTION, STUDIO_RECORD, "停止"));
    // Four seconds of the file, recorded in real time. The level meter is looked at meanwhile: the
    // tone at half of full scale is -6 dBFS, 54 steps of the bar's 60; the silence after it empties
    // the bar.
    std::string levels;
    bool tone_shown = false, silence_after = false;
    ASSERT_TRUE(wait_until([&] {
        WindowTexts texts = tool_window_texts(CAPTION);
        const ControlText* meter = find_control(texts, STUDIO_METER);
        if (!meter) return false;
        const std::string figure = control_text(texts, STUDIO_LEVEL);
        levels += " " + std::to_string(meter->scroll_position) + "/" + std::to_string(meter->scroll_max) + " " + figure;
        if (meter->scroll_max == 60 && meter->scroll_position == 54 && figure == "-6.0 dBFS") tone_shown = true;
        if (tone_shown && meter->scroll_position == 0 && figure == "-∞ dBFS") silence_after = true;
        return atof(control_text(texts, STUDIO_TIME).c_str()) >= 4.0;
    }, 30)) << control_text(tool_window_texts(CAPTION), STUDIO_TIME);
    EXPECT_TRUE(tone_shown && silence_after) << "the meter showed:" << levels;
    ASSERT_TRUE(click_control(window, layout, STUDIO_RECORD));
    ASSERT_TRUE(wait_for_control_text(CAPTION, STUDIO_RECORD, "録音"));
    WindowTexts stopped = tool_window_texts(CAPTION);
    EXPECT_EQ(control_text(stopped, STUDIO_WARNING), "");
    ASSERT_TRUE(click_control(window, layout, STUDIO_ACCEPT));

    const fs::path recording = folder.program / "録音中@mic" / "mic_001_1.ogg";
    ASSERT_TRUE(wait_until([&] { return fs::exists(recording); }, WINDOW_WAIT));
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
    ASSERT_TRUE(decode_recording(recording, &rate, &channels, &samples));
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 1);
    // The tone's loud frames, and its frequency from the crossings of zero between them.
    size_t first = 0, last = 0, crossings = 0;
    bool any = false;
    for (size_t i = 0; i < samples.size(); i++) {
        if (std::abs(samples[i]) >= 327) {
            if (!any) first = i;
            last = i;
            any = true;
        }
    }
    ASSERT_TRUE(any) << "the recording holds no sound";
    for (size_t i = first + 1; i <= last; i++) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    const double seconds = double(last - first) / rate;
    EXPECT_NEAR(crossings / 2.0 / seconds, 660.0, 5.0);
    EXPECT_NEAR(seconds, 1.5, 0.01);
    // Trimmed to 0.3 s before the first loud frame and 0.5 s after the last, within the codec's
    // smearing of the edges (a few milliseconds).
    EXPECT_NEAR(double(first) / rate, 0.3, 0.01);
    EXPECT_NEAR(double(samples.size() - 1 - last) / rate, 0.5, 0.01);
}

// A take of a minute: the recording stops by itself, and every burst of the microphone file is
// in the written take at its place: a buffer of the device lost or taken twice would move all the
// bursts after it by a tenth of a second.
TEST_F(Studio, AMinuteIsRecordedWithNoSampleLostOrRepeated)
{
    if (!getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "the microphone needs the tests' sound server";
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    // Bursts of 10 ms of 2 kHz every 0.37 s (no multiple of the device's tenth of a second
    // below 3.7 s) from 0.5 s on, for longer than the take.
    const double spacing = 0.37;
    const int rate = MICROPHONE_RATE;
    std::vector<float> mic(size_t(70 * rate), 0.f);
    for (double t = 0.5; t < 69; t += spacing)
        for (int i = 0; i < rate / 100; i++) mic[size_t(t * rate) + size_t(i)] = float(0.5 * std::sin(2 * M_PI * 2000.0 * i / rate));
    const fs::path raw = folder.root / "microphone.raw";
    write_file(raw, std::string(reinterpret_cast<const char*>(mic.data()), mic.size() * sizeof(float)));
    use_microphone_file(folder, raw);
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    std::string window;
    WindowTexts layout;
    ASSERT_TRUE(open_studio_on_new_voice(program.window, "long", &window, &layout));

    ASSERT_TRUE(click_control(window, layout, STUDIO_RECORD));
    std::string stopped = wait_for_message_box("", "録音が60秒になったので止めました。", 90);
    ASSERT_NE(stopped, "");
    EXPECT_EQ(control_text(tool_window_texts(CAPTION), STUDIO_TIME), "60.0 秒");
    press_keys(stopped, {"Return"});
    // (The studio's own labels count as boxes' texts too: the box is looked for by its text.)
    ASSERT_TRUE(wait_until([] {
        for (const std::string& box : message_boxes())
            if (box.find("60秒") != std::string::npos) return false;
        return true;
    }, WINDOW_WAIT));
    ASSERT_TRUE(click_control(window, layout, STUDIO_ACCEPT));

    const fs::path recording = folder.program / "録音中@long" / "long_000_2.ogg";
    ASSERT_TRUE(wait_until([&] { return fs::exists(recording); }, WINDOW_WAIT));
    int take_rate = 0, channels = 0;
    std::vector<int16_t> samples;
    ASSERT_TRUE(decode_recording(recording, &take_rate, &channels, &samples));
    ASSERT_EQ(take_rate, 44100);
    // Each burst's first loud sample (a burst is over long before the next begins).
    std::vector<size_t> onsets;
    for (size_t i = 0; i < samples.size(); i++)
        if (std::abs(samples[i]) >= 3000 && (onsets.empty() || i > onsets.back() + size_t(0.1 * take_rate))) onsets.push_back(i);
    ASSERT_GE(onsets.size(), size_t(58.5 / spacing)) << "bursts missing from the minute";
    for (size_t k = 1; k < onsets.size(); k++) {
        const double expected = double(onsets[0]) + double(k) * spacing * take_rate;
        ASSERT_NEAR(double(onsets[k]), expected, 4.0) << "burst " << k << " of " << onsets.size();
    }
}
