// The studio's rules: the verse list, names of new voices, workshops and their recordings, and
// the import of a folder of WAV files.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/ogg_decoder.h"
#include "base/app_paths.h"
#include "base/current_voice.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "voices/studio.h"
#include "voices/voice_import.h"
#include "voices/voices.h"

namespace {

// A take: silence, a 440 Hz tone, silence, 16-bit mono at rate.
std::vector<int16_t> tone_take(int rate, double before, double tone, double after, double amplitude = 8000)
{
    // With rate 8000 and 0.1, 0.2 and 0.1 s this is 3200 samples, the tone filling 800 up to but
    // not including 2400. The rest stays zero, which gives the trimming and the silence checks
    // exact quiet to work on.
    std::vector<int16_t> s(size_t(rate * (before + tone + after)), 0);
    const size_t from = size_t(rate * before), to = from + size_t(rate * tone);
    for (size_t i = from; i < to; ++i) s[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * 440.0 * double(i) / rate)));
    return s;
}

PcmFormat mono(int rate)
{
    // Only the rate is set. The channel count and sample width stay at PcmFormat's defaults, which
    // the callers rely on being one channel of 16 bits.
    PcmFormat f;
    f.sample_rate = rate;
    return f;
}

// The path of a file whose name Windows takes for a device, as an archive unpacked or a copy from
// another system may leave one: Linux has no such names, and Windows makes the file when given
// the whole path behind "\\?\" (a relative path, or a full one the system makes, would name the
// device).
std::string device_named_path(const std::string& folder, const std::string& name)
{
#ifdef _WIN32
    return "\\\\?\\" + std::filesystem::absolute(folder).string() + "\\" + name;
#else
    return folder + "\\" + name;
#endif
}

// A WAV file of 16-bit samples in format.
Bytes wav_of(const PcmFormat& format, const std::vector<int16_t>& samples)
{
    std::vector<int32_t> values(samples.begin(), samples.end());
    return make_wav(format, pcm16(values));
}

// Gives each test a reset program whose base folder is an empty scratch folder, with the main menu
// in place, and resets the voices afterwards so that none carry over into the next test.
class Studio : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = reset_program_state("studio");
        // Must follow the reset, which puts the headless platform, and the menu with it, back to
        // its start.
        headless_menu() = main_menu_template();
    }
    void TearDown() override { reset_voices(); }

    // Writes a one-second recording of every required verse of the voice but those skipped.
    void record_all(const StudioVoice& voice, int skip = -1)
    {
        // 0.4 s in all: a 0.2 s tone between two silences of 0.1 s. The low rate keeps the many
        // encodings short.
        std::vector<int16_t> take = tone_take(8000, 0.1, 0.2, 0.1);
        // Starts at 1 because verse 0, the prelude's upper verse, is not required. A failed ASSERT
        // ends only this helper, so tests that need the whole set check voice_complete afterwards.
        for (int i = 1; i < STUDIO_VERSE_COUNT; ++i)
            if (i != skip) ASSERT_EQ(write_take(voice, i, mono(8000), take.data(), take.size(), 0.01), TAKE_WRITTEN);
    }

    std::string base;
};

}  // namespace

// A verse's index is 2 x card + half - 1, so card 100 half 1 is 200. The table checks both ends of
// the list and the first card, and takes the mapping in both directions, from index to verse and
// back.
TEST(StudioVerses, TheListRunsFromThePreludeThroughEveryCardUpperThenLower)
{
    struct Case {
        int index;
        int32_t card;
        int half;
        const char* label;
        bool required;
    } cases[] = {
        {0, 0, 1, "序歌 上", false}, {1, 0, 2, "序歌 下", true}, {2, 1, 1, "1 上", true},
        {3, 1, 2, "1 下", true},     {200, 100, 1, "100 上", true}, {201, 100, 2, "100 下", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(studio_verse(c.index).card, c.card);
        EXPECT_EQ(studio_verse(c.index).half, c.half);
        EXPECT_EQ(studio_verse_index(c.card, c.half), c.index);
        EXPECT_EQ(u8(studio_verse_label(c.index)), u8(c.label));
        EXPECT_EQ(studio_verse_required(c.index), c.required);
    }
    std::vector<bool> recorded(STUDIO_VERSE_COUNT, true);
    EXPECT_TRUE(voice_complete(recorded));
    // -1 means that nothing is missing. The second argument is where the search begins, not a
    // limit on it.
    EXPECT_EQ(next_missing_verse(recorded, 5), -1);
    recorded[0] = false;
    EXPECT_TRUE(voice_complete(recorded)) << "the prelude's upper verse is optional";
    EXPECT_EQ(next_missing_verse(recorded, 5), 0) << "the search wraps round to the start";
    recorded[7] = false;
    EXPECT_FALSE(voice_complete(recorded));
    // Verses 0 and 7 are both missing now. From 5 the search meets 7 before it wraps round, so 7
    // is the answer.
    EXPECT_EQ(next_missing_verse(recorded, 5), 7);
}

TEST_F(Studio, ANewVoiceNeedsAPlainFreeNameThatFitsThePaths)
{
    // Two names to collide with: a voice folder and a workshop. Both must give VOICE_NAME_TAKEN in
    // the table below, so a voice still being recorded holds its name as firmly as a finished one.
    ASSERT_TRUE(make_folder((base + "\\@taken").c_str()));
    ASSERT_TRUE(make_workshop("making"));
    struct Case {
        std::string name;
        VoiceNameCheck check;
    } cases[] = {
        {"", VOICE_NAME_EMPTY},
        {"reader", VOICE_NAME_OK},
        {"読手 一", VOICE_NAME_OK},
        // 表 and ソ end in the byte of a backslash, which is not one inside them.
        {"表ソ", VOICE_NAME_OK},
        {"a\\b", VOICE_NAME_NOT_PLAIN},
        {"a/b", VOICE_NAME_NOT_PLAIN},
        {"a:b", VOICE_NAME_NOT_PLAIN},
        {"what?", VOICE_NAME_NOT_PLAIN},
        {"a|b", VOICE_NAME_NOT_PLAIN},
        {"tab\there", VOICE_NAME_NOT_PLAIN},
        {".", VOICE_NAME_NOT_PLAIN},
        {"..", VOICE_NAME_NOT_PLAIN},
        {"trailing.", VOICE_NAME_NOT_PLAIN},
        {"trailing ", VOICE_NAME_NOT_PLAIN},
        {"CON", VOICE_NAME_NOT_PLAIN},
        {"nul.txt", VOICE_NAME_NOT_PLAIN},
        {"Com3", VOICE_NAME_NOT_PLAIN},
        {"LPT9", VOICE_NAME_NOT_PLAIN},
        {"COM0", VOICE_NAME_NOT_PLAIN},
        {"CONOUT$", VOICE_NAME_NOT_PLAIN},
        // Regression: Windows takes these for devices too (spaces before the dot are dropped),
        // so every recording of the voice "existed" and none could be written.
        {"NUL .txt", VOICE_NAME_NOT_PLAIN},
        {"COM1 .x", VOICE_NAME_NOT_PLAIN},
        {"aux .wav", VOICE_NAME_NOT_PLAIN},
        {"CONSOLE", VOICE_NAME_OK},
        {"COM10", VOICE_NAME_OK},
        {std::string("half\x95"), VOICE_NAME_NOT_PLAIN},
        {"taken", VOICE_NAME_TAKEN},
        {"making", VOICE_NAME_TAKEN},
        {std::string(300, 'x'), VOICE_NAME_TOO_LONG},
    };
    for (const Case& c : cases) {
        // The names include a tab and a lone lead byte, so the trace shows them escaped and
        // converted to UTF-8.
        SCOPED_TRACE(shown(c.name));
        EXPECT_EQ(check_new_voice_name(c.name), c.check);
        // Checks both directions: the message is empty for VOICE_NAME_OK, and each refusal in the
        // table has some text to show the user.
        EXPECT_EQ(voice_name_message(c.check)[0] == 0, c.check == VOICE_NAME_OK);
    }
}

// Follows one voice from an empty workshop to a menu entry: partly recorded, then complete, then
// refused because its name is in use, then opened. The voice chosen at the start must stay the
// active one throughout.
TEST_F(Studio, AWorkshopIsNoVoiceUntilItIsCompleteThenJoinsTheMenuAndTheActiveVoiceStays)
{
    // The order matters: the scan can only find a folder already installed, and select_voice works
    // on what the scan found. This is done before the workshop exists, so that the later rescans
    // have an active voice to keep.
    install_test_voice(base, "active");
    scan_yomite_folders();
    select_voice();
    ASSERT_TRUE(make_workshop("new"));
    std::vector<StudioVoice> voices = studio_voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].name, "active");
    EXPECT_EQ(voices[0].prefix, "tv");
    EXPECT_FALSE(voices[0].workshop);
    EXPECT_EQ(voices[1].name, "new");
    EXPECT_EQ(voices[1].prefix, "new") << "a new voice's prefix is its name";
    EXPECT_TRUE(voices[1].workshop);
    // A copy of its own: open_workshop_voice changes it through a pointer further down, while the
    // entry in the list keeps its old state.
    StudioVoice voice = voices[1];
    // Index 3 is card 1 half 2, hence 001_2 after the prefix.
    EXPECT_EQ(u8(studio_clip_path(voice, 3)), u8(base + "\\録音中@new\\new_001_2.ogg"));

    PcmFormat format;
    EXPECT_FALSE(voice_recording_format(voice, &format)) << "an empty voice has no format yet";
    // Leaves out verse 200, which is 100 上, so that exactly one required verse is missing besides
    // the optional verse 0.
    record_all(voice, 200);
    EXPECT_FALSE(voice_complete(recorded_verses(voice)));
    // The search reports verse 0 although it is optional: next_missing_verse goes by what is
    // recorded, voice_complete by what is required. Starting from 1 passes it and finds 200.
    EXPECT_EQ(next_missing_verse(recorded_verses(voice), 0), 0);
    EXPECT_EQ(next_missing_verse(recorded_verses(voice), 1), 200);
    ASSERT_TRUE(voice_recording_format(voice, &format));
    EXPECT_EQ(format.sample_rate, 8000);
    EXPECT_EQ(format.channels, 1);
    // The voice scan passes over the workshop.
    rescan_yomite_folders();
    EXPECT_EQ(g_yomite_names, std::vector<std::string>{"active"});

    // Writes the verses already recorded a second time as well; write_take must answer
    // TAKE_WRITTEN for those too, so it replaces a recording without asking. Holding back from
    // that is left to the import's plan.
    record_all(voice);
    ASSERT_TRUE(voice_complete(recorded_verses(voice)));
    ASSERT_TRUE(make_folder((base + "\\@new").c_str()));
    EXPECT_EQ(open_workshop_voice(&voice), WORKSHOP_NAME_TAKEN) << "an empty folder of the name is not replaced";
    // A refused opening must leave the voice as it was, so that the same object can be tried again
    // below.
    EXPECT_TRUE(voice.workshop);
    // Moving the empty folder away frees the name, and the very same call then succeeds. This
    // shows that the folder alone stood in the way.
    ASSERT_TRUE(rename_folder((base + "\\@new").c_str(), (base + "\\moved").c_str()));
    ASSERT_EQ(open_workshop_voice(&voice), WORKSHOP_OPENED);
    EXPECT_FALSE(voice.workshop);
    // The clips are in the finished voice's folder under their old file names, and the workshop
    // folder is gone: the recordings were moved, not copied.
    EXPECT_TRUE(path_exists((base + "\\@new\\new_100_2.ogg").c_str()));
    EXPECT_FALSE(path_exists((base + "\\録音中@new").c_str()));
    rescan_yomite_folders();
    ASSERT_EQ(g_yomite_names.size(), 2u);
    // The list has grown from one voice to two, so the active voice is checked by its name and
    // clip prefix rather than by an index that a rescan may shift.
    EXPECT_EQ(current_yomite_name(), std::string("active"));
    EXPECT_EQ(g_clip_prefix, "tv");
    // One item per voice, the check on the active one, one separator above チェック(&C).
    const std::vector<HeadlessMenuItem>& items = headless_menu()[2].popup;
    // The first 4 entries are the two voices, the separator and the check command; 5 more follow
    // in the popup. A rescan that added its items without removing the earlier ones would make
    // this count too high.
    ASSERT_EQ(items.size(), 4u + 5u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i].command, COMMAND_FIRST_VOICE + int(i));
        EXPECT_EQ(items[i].checked, g_yomite_names[i] == "active");
    }
    EXPECT_TRUE(items[2].separator);
    EXPECT_EQ(items[3].command, COMMAND_CHECK_VOICES);
    std::vector<StudioVoice> after = studio_voices();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_FALSE(after[0].workshop || after[1].workshop);
}

TEST_F(Studio, ATakeIsWrittenTrimmedAndASilentOneIsNot)
{
    ASSERT_TRUE(make_workshop("w"));
    // Built by hand to match what studio_voices() gives for a new workshop: the prefix equals the
    // name and the workshop flag is set.
    StudioVoice voice{"w", "w", true};
    // 5 s of sound of which only the middle second is tone. Trimming keeps 0.3 s before it and 0.5
    // s after it, so the decoded clip should have about 1.8 x 44100 = 79380 frames; at 16-bit mono
    // that is half its byte count.
    const std::vector<int16_t> take = tone_take(44100, 2.0, 1.0, 2.0);
    ASSERT_EQ(write_take(voice, 2, mono(44100), take.data(), take.size(), 0.01), TAKE_WRITTEN);
    PcmFormat format;
    std::vector<uint8_t> pcm;
    ASSERT_EQ(decode_ogg_memory(studio_clip_path(voice, 2).c_str(), &format, &pcm), 1);
    EXPECT_EQ(format.sample_rate, 44100);
    // 0.3 s + the tone + 0.5 s; the tone's first and last samples near zero may fall under the
    // threshold, by a frame or two each.
    EXPECT_NEAR(double(pcm.size() / 2), 44100 * 1.8, 4.0);
    const std::vector<int16_t> silence(44100, 0);
    // A silent take must leave no file behind, or the verse would count as recorded.
    EXPECT_EQ(write_take(voice, 3, mono(44100), silence.data(), silence.size(), 0.01), TAKE_SILENT);
    EXPECT_FALSE(path_exists(studio_clip_path(voice, 3).c_str()));
    // No workshop of this name was made. The write has to fail and say so, with a result distinct
    // from the one for silence.
    StudioVoice gone{"gone", "gone", true};
    EXPECT_EQ(write_take(gone, 3, mono(44100), take.data(), take.size(), 0.01), TAKE_NOT_WRITTEN);
}

// Only the ending counts: three digits for the card, an underscore, the half and .wav in either
// case, with anything or nothing before them. reader_100_2.wav gives 2 x 100 + 2 - 1 = 201. A card
// past 100, a half of 3, two digits or a hyphen gives -1.
TEST(VoiceImport, AFileNamesItsVerseByItsEnding)
{
    struct Case {
        const char* name;
        int verse;
    } cases[] = {
        {"001_1.wav", 2},        {"001_2.wav", 3},          {"reader_100_2.wav", 201}, {"000_1.WAV", 0},
        {"x000_2.Wav", 1},       {"読手_050_1.wav", 100},  {"101_1.wav", -1},         {"001_3.wav", -1},
        {"01_1.wav", -1},        {"001-1.wav", -1},         {"001_1.ogg", -1},         {"001_1.wav.txt", -1},
        {"a1b_1.wav", -1},       {".wav", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(import_file_verse(c.name), c.verse) << c.name;
}

// Each file in the folder stands for one outcome: two good takes, a second file for the same
// verse, a name without a verse, a differing rate, 8-bit sound, a file cut short, a silent one,
// and one for a verse already recorded. The report must account for every file that is not
// written.
TEST_F(Studio, AnImportBringsInGoodFilesAndReportsEveryOtherWithoutOverwritingUnasked)
{
    ASSERT_TRUE(make_workshop("w"));
    StudioVoice voice{"w", "w", true};
    const std::string in = base + "\\takes";
    ASSERT_TRUE(make_folder(in.c_str()));
    ASSERT_TRUE(make_folder((in + "\\005_1.wav").c_str()));  // a folder: passed over
    const std::vector<int16_t> take = tone_take(22050, 0.5, 0.5, 0.5);
    write_bytes(in + "\\001_1.wav", wav_of(mono(22050), take));
    write_bytes(in + "\\r_001_2.wav", wav_of(mono(22050), take));
    write_bytes(in + "\\x_001_1.wav", wav_of(mono(22050), take));  // 1 上 again
    write_bytes(in + "\\readme.txt", bytes_of("hello"));
    // At 44100 Hz, while the good takes are at 22050: the file is sound in itself and is refused
    // only because one voice keeps to one format.
    write_bytes(in + "\\002_1.wav", wav_of(mono(44100), tone_take(44100, 0.1, 0.1, 0.1)));
    PcmFormat eight = mono(22050);
    eight.bits_per_sample = 8;
    // In 8-bit WAV files 0x80 is the middle level, so this is silence too, but the expected report
    // names the sample format and not the missing sound.
    write_bytes(in + "\\002_2.wav", make_wav(eight, Bytes(100, 0x80)));
    Bytes cut = wav_of(mono(22050), take);
    // Half the bytes still hold the whole 44-byte header, so the file looks like a WAV file whose
    // data chunk promises more than is there.
    cut.resize(cut.size() / 2);
    write_bytes(in + "\\003_1.wav", cut);
    write_bytes(in + "\\003_2.wav", wav_of(mono(22050), std::vector<int16_t>(1000, 0)));
    write_bytes(in + "\\004_1.wav", wav_of(mono(22050), take));  // the voice has it
    // Has to come before plan_import, which compares the folder with what the voice holds at that
    // moment. The encoded bytes are kept to show at the end that the recording was not touched.
    ASSERT_EQ(write_take(voice, studio_verse_index(4, 1), mono(22050), take.data(), take.size(), 0.01), TAKE_WRITTEN);
    const Bytes kept = read_bytes(studio_clip_path(voice, studio_verse_index(4, 1)));

    ImportPlan plan;
    ASSERT_TRUE(plan_import(in, voice, &plan));
    std::vector<std::string> files;
    for (const ImportItem& item : plan.items) files.push_back(item.file);
    // The items are in verse order, not name order: r_001_2.wav is verse 3 and comes before
    // 002_1.wav, verse 4. x_001_1.wav is absent because 001_1.wav already supplies verse 2. Files
    // with bad contents are still planned; they are refused only when the import runs.
    EXPECT_EQ(files, (std::vector<std::string>{"001_1.wav", "r_001_2.wav", "002_1.wav", "002_2.wav", "003_1.wav",
                                               "003_2.wav", "004_1.wav"}));
    EXPECT_EQ(import_replacements(plan), 1u);
    // Drops 004_1.wav, the one replacement, which takes the plan from 7 items to 6 and adds a line
    // to its report.
    keep_existing_recordings(&plan);
    EXPECT_EQ(plan.items.size(), 6u);

    std::atomic<bool> cancel(false);
    std::vector<size_t> progress;
    ImportOutcome outcome = run_import(plan, voice, PcmFormat(), false, 0.01, cancel,
                                       [&](size_t done, size_t total) {
                                           EXPECT_EQ(total, 6u);
                                           progress.push_back(done);
                                       });
    EXPECT_EQ(outcome.written, 2u);
    EXPECT_FALSE(outcome.cancelled);
    // Progress counts files dealt with, not files written: six calls, though only two recordings
    // result.
    EXPECT_EQ(progress, (std::vector<size_t>{1, 2, 3, 4, 5, 6}));
    std::vector<std::string> report;
    for (const std::string& line : outcome.report) report.push_back(u8(line));
    // The lines come in the order of the steps: two from the planning, one from keeping the
    // existing recording, then four from the run itself in verse order.
    EXPECT_EQ(report, (std::vector<std::string>{
                          u8("[readme.txt] どの句のファイルか名前からわかりません"),
                          u8("[x_001_1.wav] 1 上 は [001_1.wav] を使います"),
                          u8("[004_1.wav] 4 上 の今の録音を残しました"),
                          u8("[002_1.wav] ほかの録音とサンプリング周波数かチャンネル数が違います"),
                          u8("[002_2.wav] 16ビットPCMのWAVファイルではありません"),
                          u8("[003_1.wav] WAVファイルではないか、途中で切れています"),
                          u8("[003_2.wav] 音が入っていません"),
                      }));
    EXPECT_TRUE(path_exists(studio_clip_path(voice, 2).c_str()));
    EXPECT_TRUE(path_exists(studio_clip_path(voice, 3).c_str()));
    EXPECT_FALSE(path_exists(studio_clip_path(voice, studio_verse_index(2, 1)).c_str()));
    // Comparing the bytes, not just the file's presence, shows that 4 上 was not encoded anew.
    EXPECT_EQ(read_bytes(studio_clip_path(voice, studio_verse_index(4, 1))), kept);

    // Set before the run starts, so no file is written, although the plan still holds the two good
    // takes.
    cancel = true;
    outcome = run_import(plan, voice, mono(22050), true, 0.01, cancel, [](size_t, size_t) {});
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.written, 0u);
}

TEST_F(Studio, AnImportLeavesOutFilesNamedLikeDevicesAndSaysWhy)
{
    ASSERT_TRUE(make_workshop("w"));
    StudioVoice voice{"w", "w", true};
    const std::string in = base + "\\takes";
    ASSERT_TRUE(make_folder(in.c_str()));
    const Bytes wav = wav_of(mono(22050), tone_take(22050, 0.1, 0.2, 0.1));
    // In the first four the part before the first dot is a device name, whatever its case and even
    // with a space after it. CONSOLE merely begins with one and must pass, so a test on the first
    // letters alone would be too strict.
    const char* names[] = {"CON.001_1.wav", "NUL.001_2.wav", "com1 .002_1.wav", "Aux.002_2.wav", "CONSOLE.003_1.wav"};
    // All five go through device_named_path, since on Windows a plain path to the first four would
    // open the device and leave no file for the import to find.
    for (const char* name : names) write_bytes(device_named_path(in, name), wav);

    // Regression: they were taken for verses, and on Windows then reported as unreadable.
    ImportPlan plan;
    ASSERT_TRUE(plan_import(in, voice, &plan));
    ASSERT_EQ(plan.items.size(), 1u);
    EXPECT_EQ(plan.items[0].file, "CONSOLE.003_1.wav") << "a name that only begins like a device is a verse";
    std::vector<std::string> report;
    for (const std::string& line : plan.report) report.push_back(u8(line));
    // The expected order goes by byte value, in which capitals precede small letters, so com1
    // comes last.
    EXPECT_EQ(report, (std::vector<std::string>{
                          u8("[Aux.002_2.wav] 名前がWindowsの機器の名前なので使えません"),
                          u8("[CON.001_1.wav] 名前がWindowsの機器の名前なので使えません"),
                          u8("[NUL.001_2.wav] 名前がWindowsの機器の名前なので使えません"),
                          u8("[com1 .002_1.wav] 名前がWindowsの機器の名前なので使えません"),
                      }));
    std::atomic<bool> cancel(false);
    ImportOutcome outcome = run_import(plan, voice, PcmFormat(), false, 0.01, cancel, [](size_t, size_t) {});
    EXPECT_EQ(outcome.written, 1u);
    // The run carries the plan's report on into its own. Its one file is good and adds no line, so
    // the two are equal.
    EXPECT_EQ(outcome.report, plan.report);
    // The scratch folder's removal at exit goes by plain paths, which Windows would take for
    // the devices.
    for (const char* name : names) delete_file(device_named_path(in, name).c_str());
}
