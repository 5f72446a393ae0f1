// 読手 › 音量をそろえる as a player uses it: a voice in which one recording was made louder, one
// quieter and one silent is measured in the window, the report names them, the values are saved
// to the voice's volume file, and the reading then plays the loud and the quiet recording at the
// level of the others. Stopped at once, the window closes and nothing changes.
#include <ebur128.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "adjustment_window_steps.h"
#include "diagnostics_steps.h"
#include "ogg_writer.h"
#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest VolumeLevelling;

namespace {

const char CAPTION[] = "音量をそろえる";
const char SAVE_QUESTION[] = "音量調整の値をそろえました。\r\n音量調整ファイルに保存しますか？";

// The test voice's clips are 22.05 kHz mono, and so is what the program plays of them.
enum { RATE = 22050 };

enum {
    LEVELLING_CLOSE = 2,
    LEVELLING_PROGRESS = 1501,
    LEVELLING_INFO = 1502,
    LEVELLING_RESULT = 1503,
};

// Generous: 201 recordings decoded under Wine on a shared machine.
constexpr double LEVELLING_WAIT = 300;

// The recordings made anew: the test voice's clips are sines at half of full scale.
constexpr double VOICE_AMPLITUDE = 0.5;
constexpr double LOUD_AMPLITUDE = 0.891;  // -1 dBFS: about 5 dB above the others
constexpr double QUIET_AMPLITUDE = 0.1;   // -20 dBFS: about 14 dB below
const Verse LOUD = upper_verse(51);
const Verse QUIET = lower_verse(50);
const Verse SILENT = upper_verse(90);
// Their neighbours in tone, left as they are.
const Verse LOUD_NEIGHBOUR = upper_verse(50);
const Verse QUIET_NEIGHBOUR = lower_verse(49);

// The volume file before the run: a value for the silent clip, which it keeps, and one for the
// quiet clip, which the run replaces.
const char VOLUMES_BEFORE[] = "050_2 =  -7.000\r\n090_1 =   3.000\r\n";

std::string clip_key(const Verse& verse)
{
    char key[16];
    snprintf(key, sizeof key, "%03d_%d", verse.card, verse.half);
    return key;
}

fs::path clip_file(const TestFolder& folder, const Verse& verse)
{
    return folder.program / "@test" / ("tv_" + clip_key(verse) + ".ogg");
}

// A clip laid out as the test voice's (silence, 0.6 s of its tone with 10 ms fades, silence) at
// another amplitude (0: silence throughout).
void write_clip(const fs::path& path, const Verse& verse, double amplitude, double seconds = 0.6)
{
    const int rate = RATE;
    int index = 2 * verse.card + verse.half - 1;
    double frequency = 400 + 10 * index;
    double lead = verse.half == 1 ? 0.30 : 0.15, tail = verse.half == 1 ? 0.25 : 0.40;
    int tone = int(seconds * rate), fade = int(0.01 * rate);
    std::vector<int16_t> samples(size_t(std::lround(lead * rate)), 0);
    for (int i = 0; i < tone; i++) {
        double edge = std::min({1.0, double(i) / fade, double(tone - 1 - i) / fade});
        samples.push_back(int16_t(std::lround(32767 * amplitude * edge * std::sin(2 * M_PI * frequency * i / rate))));
    }
    samples.resize(samples.size() + size_t(std::lround(tail * rate)), 0);
    ASSERT_TRUE(write_ogg_file(path.c_str(), samples, 1, rate)) << path;
}

// The integrated loudness (LUFS) of 16-bit mono samples at the test voice's rate; -inf below the
// meter's gate.
double loudness_of(const int16_t* samples, size_t frames)
{
    ebur128_state* meter = ebur128_init(1, RATE, EBUR128_MODE_I);
    double lufs = -HUGE_VAL;
    if (meter && ebur128_add_frames_short(meter, samples, frames) == EBUR128_SUCCESS)
        ebur128_loudness_global(meter, &lufs);
    ebur128_destroy(&meter);
    return lufs;
}

// A recording's loudness, decoded here with the reference decoder: a measure of our own beside
// the program's.
double file_loudness(const fs::path& path)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot decode " << path;
        return NAN;
    }
    EXPECT_EQ(ov_info(&file, -1)->channels, 1) << path;
    std::vector<int16_t> samples;
    char buffer[8192];
    int section = 0;
    long got;
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        const int16_t* read = reinterpret_cast<const int16_t*>(buffer);
        samples.insert(samples.end(), read, read + got / 2);
    }
    ov_clear(&file);
    EXPECT_EQ(got, 0) << "decoding " << path;
    return loudness_of(samples.data(), samples.size());
}

// Every clip of the voice, in the order the window measures them.
std::vector<Verse> voice_clips()
{
    std::vector<Verse> clips = {lower_verse(0)};
    for (int card = 1; card <= 100; card++) {
        clips.push_back(upper_verse(card));
        clips.push_back(lower_verse(card));
    }
    return clips;
}

// The values of a volume file by clip ("050_2"); a line not of the program's form fails the test.
std::map<std::string, double> volume_values(const std::string& bytes)
{
    std::map<std::string, double> values;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        int card = 0, half = 0, end = 0;
        double value = 0;
        if (sscanf(line.c_str(), "%3d_%1d = %lf\r%n", &card, &half, &value, &end) != 3 || end != (int)line.size()) {
            ADD_FAILURE() << "volume file line \"" << line << "\"";
            continue;
        }
        values[clip_key({card, half})] = value;
    }
    return values;
}

// The number between `prefix` and `suffix` that make up the whole line; false when the line is
// not of that form.
bool number_in(const std::string& line, const std::string& prefix, const std::string& suffix, double* value)
{
    if (line.size() < prefix.size() + suffix.size() || line.compare(0, prefix.size(), prefix) != 0 ||
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string middle = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    char* end = nullptr;
    *value = strtod(middle.c_str(), &end);
    return !middle.empty() && *end == '\0';
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string formatted(const char* format, double value)
{
    char text[32];
    snprintf(text, sizeof text, format, value);
    return text;
}

// The voice with its three recordings made anew, the volume file, and a game whose position 1
// reads the lower verse of card 50 and the upper verse of card 51, then card 51 and card 52.
TestFolder program_folder()
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_clip(clip_file(folder, LOUD), LOUD, LOUD_AMPLITUDE);
    write_clip(clip_file(folder, QUIET), QUIET, QUIET_AMPLITUDE);
    write_clip(clip_file(folder, SILENT), SILENT, 0);
    write_file(folder.program / "@test" / "replaygain.txt", VOLUMES_BEFORE);
    write_file(folder.program / "yomilist.txt", order_file({50, 51, 52}));
    write_file(folder.program / "yominum.txt", "001");
    return folder;
}

// The loudness of a captured sound's run of tone.
double captured_loudness(const CapturedSound& sound, const Sound& run)
{
    return loudness_of(&sound.samples[size_t(run.first_loud)], size_t(run.last_loud - run.first_loud + 1));
}

// Makes a run of the window last long enough to be stopped by a key press: the test voice is
// measured in about a second under Wine, so the clips of cards 1 to 40 become one long recording
// (hard links to one file: 80 x 300 s take some 25 s to measure, and cost neither time nor space
// to make).
void lengthen_measurement(const TestFolder& folder, double seconds)
{
    fs::path long_clip = folder.root / "long.ogg";
    write_clip(long_clip, upper_verse(1), VOICE_AMPLITUDE, seconds);
    for (int card = 1; card <= 40; card++)
        for (int half = 1; half <= 2; half++) {
            fs::path clip = clip_file(folder, {card, half});
            fs::remove(clip);
            fs::create_hard_link(long_clip, clip);
        }
}

}  // namespace

TEST_F(VolumeLevelling, TheLoudAndTheQuietRecordingAreSavedAndReadAtTheLevelOfTheOthers)
{
    TestFolder folder = program_folder();
    fs::path volume_file = folder.program / "@test" / "replaygain.txt";

    // Our own measure of every clip, and the target it gives: their median.
    std::map<std::string, double> measured;
    std::vector<double> levels;
    for (const Verse& clip : voice_clips()) {
        double lufs = file_loudness(clip_file(folder, clip));
        if (!std::isfinite(lufs)) continue;
        measured[clip_key(clip)] = lufs;
        levels.push_back(lufs);
    }
    ASSERT_EQ(levels.size(), 200u) << "only the silent clip is below the gate";
    std::sort(levels.begin(), levels.end());
    double target = (levels[99] + levels[100]) / 2;

    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    std::string dialog = open_from_menu(program.window, {"alt+y", "l"}, CAPTION);
    ASSERT_NE(dialog, "");

    // At the end of the run the window asks, with the report shown behind the question.
    std::string question = wait_for_message_box("確認", SAVE_QUESTION, LEVELLING_WAIT);
    ASSERT_NE(question, "");
    WindowTexts report = window_with_caption(CAPTION);
    EXPECT_EQ(control_text(report, LEVELLING_PROGRESS), "完了: 201 / 201");
    EXPECT_EQ(control_text(report, LEVELLING_CLOSE), "閉じる");
    press_keys(question, {"y"});
    EXPECT_TRUE(wait_until([&] { return read_file(volume_file) != VOLUMES_BEFORE; }, WINDOW_WAIT))
        << "Yes did not save the volume file";
    EXPECT_TRUE(wait_until([] { return message_boxes().empty(); }, WINDOW_WAIT))
        << testing::PrintToString(message_boxes());

    // The volume file: every measured clip at the target, within the rounding to 0.1 dB; the
    // silent clip keeps its value.
    std::string saved = read_file(volume_file);
    std::map<std::string, double> values = volume_values(saved);
    EXPECT_EQ(values.count(clip_key(SILENT)), 1u) << saved;
    EXPECT_EQ(values[clip_key(SILENT)], 3.0);
    double spread_before_low = HUGE_VAL, spread_before_high = -HUGE_VAL;
    double spread_after_low = HUGE_VAL, spread_after_high = -HUGE_VAL;
    for (const auto& [key, lufs] : measured) {
        double value = values.count(key) ? values[key] : 0.0;
        // Half a step of the rounding, and a little for two decoders.
        EXPECT_NEAR(value, target - lufs, 0.07) << key << " measured " << lufs << " LUFS, target " << target;
        double before = key == clip_key(QUIET) ? -7.0 : 0.0;
        spread_before_low = std::min(spread_before_low, lufs + before);
        spread_before_high = std::max(spread_before_high, lufs + before);
        spread_after_low = std::min(spread_after_low, lufs + value);
        spread_after_high = std::max(spread_after_high, lufs + value);
    }
    // The same by how the recordings were made, with no loudness meter: the quiet clip gets about
    // 14 dB more than its neighbour in tone, the loud clip about 5 dB less than its own.
    double value_loud = values[clip_key(LOUD)], value_quiet = values[clip_key(QUIET)];
    EXPECT_NEAR(value_quiet - values[clip_key(QUIET_NEIGHBOUR)], 20 * std::log10(VOICE_AMPLITUDE / QUIET_AMPLITUDE), 0.3);
    EXPECT_NEAR(value_loud - values[clip_key(LOUD_NEIGHBOUR)], 20 * std::log10(VOICE_AMPLITUDE / LOUD_AMPLITUDE), 0.3);
    EXPECT_GT(value_quiet, 12);
    EXPECT_LT(value_loud, -3);

    // The report: the silent clip skipped, the target, the loudest and the quietest clip named,
    // the spread before and after.
    std::string loud_name = windows_path(clip_file(folder, LOUD)), quiet_name = windows_path(clip_file(folder, QUIET));
    std::vector<std::string> result = lines_of(control_text(report, LEVELLING_RESULT));
    ASSERT_EQ(result.size(), 8u) << control_text(report, LEVELLING_RESULT);
    EXPECT_EQ(result[0], "-- 結果 --");
    EXPECT_EQ(result[1], "[ " + windows_path(clip_file(folder, SILENT)) + " ] は音が小さすぎて測定できません。値はそのままです。");
    double shown = 0, after = 0;
    EXPECT_TRUE(number_in(result[2], "目標の音量(中央値): ", " LUFS", &shown)) << result[2];
    EXPECT_NEAR(shown, target, 0.06);
    EXPECT_TRUE(number_in(result[3], "最も大きい: [ " + loud_name + " ] ", " LUFS", &shown)) << result[3];
    EXPECT_NEAR(shown, measured[clip_key(LOUD)], 0.06);
    EXPECT_TRUE(number_in(result[4], "最も小さい: [ " + quiet_name + " ] ", " LUFS", &shown)) << result[4];
    EXPECT_NEAR(shown, measured[clip_key(QUIET)], 0.06);
    std::string spread = result[5];
    size_t comma = spread.find(" LU, ");
    ASSERT_NE(comma, std::string::npos) << spread;
    EXPECT_TRUE(number_in(spread.substr(0, comma + 3), "ばらつき(最大-最小): 変更前 ", " LU", &shown)) << spread;
    EXPECT_TRUE(number_in(spread.substr(comma + 5), "変更後 ", " LU", &after)) << spread;
    EXPECT_NEAR(shown, spread_before_high - spread_before_low, 0.06);
    EXPECT_NEAR(after, spread_after_high - spread_after_low, 0.06);
    EXPECT_LE(after, 0.1);
    EXPECT_EQ(result[6], "完了しました。");
    EXPECT_EQ(result[7], "200 個の音声ファイルの音量調整の値を変更しました。");

    // One entry per measured clip; the quiet clip's shows its old and its new value.
    std::string info = control_text(report, LEVELLING_INFO);
    const std::string info_head = "-- 音量測定 --\r\n";
    EXPECT_EQ(info.compare(0, info_head.size(), info_head), 0) << info.substr(0, 100);
    EXPECT_EQ(occurrences(info, " LUFS, 音量 "), 200u);
    EXPECT_EQ(occurrences(info, windows_path(clip_file(folder, SILENT))), 0u);
    std::string head = "[ " + quiet_name + " ] \r\n  ";
    size_t entry = info.find(head);
    ASSERT_NE(entry, std::string::npos) << "no entry for " << quiet_name;
    std::string line = info.substr(entry + head.size(), info.find("\r\n", entry + head.size()) - entry - head.size());
    std::string tail = " LUFS, 音量 -7.0 dB -> " + formatted("%+.1f", value_quiet) + " dB";
    EXPECT_TRUE(number_in(line, "", tail, &shown)) << line << " (expected ... " << tail << ")";
    EXPECT_NEAR(shown, measured[clip_key(QUIET)], 0.06);
    screenshot(dialog, (folder.root / "volume-levelling-window.png").string());

    // 閉じる closes the window.
    click_control(dialog, report, LEVELLING_CLOSE);
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "閉じる did not close the window";

    // Two steps of the reading: the quiet lower verse of card 50 and the loud upper verse of card
    // 51, then the untouched lower verse of 51 and upper verse of 52, all now at one level.
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(2, 100));
    CaptureAfter after1 = wait_for_capture(folder, CaptureMark(), 2);
    const std::vector<Sound>& first = after1.sounds;
    expect_pair(first, 50, 51);
    CaptureMark mark = capture_mark(folder.audio);
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(3, 100));
    CaptureAfter after2 = wait_for_capture(folder, mark, 2);
    const std::vector<Sound>& second = after2.sounds;
    expect_pair(second, 51, 52);
    EXPECT_EQ(capture_files(folder.audio).size(), 1u) << "the device was closed between the steps";
    const CapturedSound &step1 = after1.sound, &step2 = after2.sound;
    if (first.size() != 2 || second.size() != 2) return;
    double heard[4] = {captured_loudness(step1, first[0]), captured_loudness(step1, first[1]),
                       captured_loudness(step2, second[0]), captured_loudness(step2, second[1])};
    EXPECT_NEAR(heard[0], heard[1], 0.5) << "the quiet lower verse of 50 and the loud upper verse of 51";
    EXPECT_NEAR(heard[0], heard[2], 0.5) << "the quiet lower verse of 50 and the lower verse of 51";
    EXPECT_NEAR(heard[1], heard[3], 0.5) << "the loud upper verse of 51 and the upper verse of 52";
    printf("volume levelling: target %.2f LUFS; values %s %+.1f, %s %+.1f; heard %.2f %.2f %.2f %.2f LUFS\n", target,
           clip_key(LOUD).c_str(), value_loud, clip_key(QUIET).c_str(), value_quiet, heard[0], heard[1], heard[2],
           heard[3]);
}

TEST_F(VolumeLevelling, StoppedAtOnceTheWindowClosesWithNoQuestionAndNothingChanges)
{
    TestFolder folder = program_folder();
    lengthen_measurement(folder, 300);
    fs::path volume_file = folder.program / "@test" / "replaygain.txt";
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");

    std::string dialog = open_from_menu(program.window, {"alt+y", "l"}, CAPTION);
    ASSERT_NE(dialog, "");
    press_keys(dialog, {"Escape"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "中止 did not close the window";
    // No question follows the stop.
    EXPECT_FALSE(wait_until([] { return !message_boxes().empty(); }, 3)) << testing::PrintToString(message_boxes());
    EXPECT_EQ(read_file(volume_file), VOLUMES_BEFORE);

    // The volumes in use did not change either: the quiet lower verse of card 50 is read at its
    // own level (less the 7 dB of the volume file), far below the loud upper verse of 51.
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title(2, 100));
    CaptureAfter after = wait_for_capture(folder, CaptureMark(), 2);
    const std::vector<Sound>& sounds = after.sounds;
    expect_pair(sounds, 50, 51);
    const CapturedSound& step = after.sound;
    if (sounds.size() != 2) return;
    double difference = captured_loudness(step, sounds[1]) - captured_loudness(step, sounds[0]);
    EXPECT_NEAR(difference, 20 * std::log10(LOUD_AMPLITUDE / QUIET_AMPLITUDE) + 7, 1.0);
    EXPECT_EQ(read_file(volume_file), VOLUMES_BEFORE);
}
