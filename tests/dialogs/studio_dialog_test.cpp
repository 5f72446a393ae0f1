// The studio window as a reader uses it: a new voice, takes recorded from the input (time, level,
// clipping, a minute at most, silence refused), heard, accepted or thrown away; the format a
// voice's first take sets; no input device; a voice completed and offered to the audio check; an
// import on the worker with its report.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/commands.h"
#include "audio/ogg_decoder.h"
#include "audio/take.h"
#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "dialogs/studio_dialog.h"
#include "platform/files.h"
#include "platform/folder_browser.h"
#include "platform/headless/clock.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/wave_input.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/wave_device.h"
#include "platform/window_handle.h"
#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/reading_clips.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"
#include "voices/studio.h"
#include "voices/voices.h"

namespace {

const WindowHandle DIALOG = (WindowHandle)0x116;

// Input samples: silence, a 440 Hz tone at the amplitude, silence, mono at rate.
std::vector<int16_t> spoken(int rate, double before, double tone, double after, double amplitude = 16000)
{
    std::vector<int16_t> s(size_t(rate * (before + tone + after)), 0);
    const size_t from = size_t(rate * before), to = from + size_t(rate * tone);
    for (size_t i = from; i < to; ++i) s[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * 440.0 * double(i) / rate)));
    return s;
}

class StudioWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = reset_program_state("studio_window");
        reset_program_harness();
        use_test_voice();
    }
    void TearDown() override { reset_studio(); }

    std::string text(int item) { return u8(headless_item_text(DIALOG, item)); }
    void press(int item, int notification = 0) { studio_dialog_command(DIALOG, item, notification); }
    const HeadlessControl& control(int item) { return headless_control(DIALOG, item); }
    std::string last_box() { return headless_shown_boxes().empty() ? "" : u8(headless_shown_boxes().back().text); }

    // Makes the new voice of the name from the window.
    void new_voice(const std::string& name)
    {
        headless_type(DIALOG, STUDIO_NEW_NAME, name);
        press(STUDIO_NEW);
    }

    // Records the samples as one take: starts, the input gives them, a tick, then stop.
    void record(const std::vector<int16_t>& samples)
    {
        press(STUDIO_RECORD);
        ASSERT_TRUE(studio_recording());
        headless_wave_input_feed(samples);
        studio_dialog_tick(DIALOG);
        if (studio_recording()) press(STUDIO_RECORD);
    }

    // Gives the voice being made a recording of every required verse (one take, copied).
    void complete_workshop(const std::string& name)
    {
        ASSERT_TRUE(make_workshop(name));
        StudioVoice voice{name, name, true};
        const std::vector<int16_t> take = spoken(8000, 0.1, 0.2, 0.1);
        PcmFormat format;
        format.sample_rate = 8000;
        ASSERT_EQ(write_take(voice, 1, format, take.data(), take.size(), 0.01), TAKE_WRITTEN);
        const Bytes bytes = read_bytes(studio_clip_path(voice, 1));
        for (int i = 2; i < STUDIO_VERSE_COUNT; ++i) write_bytes(studio_clip_path(voice, i), bytes);
    }

    // Chooses the voice at the index in the window's list, as the player would.
    void choose_voice(int index)
    {
        headless_control(DIALOG, STUDIO_VOICE).selection = index;
        press(STUDIO_VOICE, 1);
    }

    // Hands the import worker's notices to the window until the import is over.
    void finish_import()
    {
        for (int i = 0; i < 3000 && studio_import_present(); ++i) {
            std::vector<WindowHandle> posted = headless_take_posted_refreshes();
            for (WindowHandle window : posted) studio_dialog_refresh(window);
            if (posted.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(studio_import_present());
    }

    std::string base;
};

}  // namespace

TEST_F(StudioWindow, ATakeOfANewVoiceIsRecordedShownAcceptedAndTheListMovesOn)
{
    studio_dialog_init(DIALOG);
    ASSERT_EQ(control(STUDIO_VOICE).items.size(), 1u);
    EXPECT_EQ(u8(control(STUDIO_VOICE).items[0].text), "test");
    ASSERT_EQ(control(STUDIO_VERSES).items.size(), size_t(STUDIO_VERSE_COUNT));
    EXPECT_EQ(u8(control(STUDIO_VERSES).items[2].text), u8("1 上　録音済み"));

    new_voice("新しい声");
    EXPECT_TRUE(path_exists((base + "\\録音中@新しい声").c_str()));
    ASSERT_EQ(control(STUDIO_VOICE).items.size(), 2u);
    EXPECT_EQ(u8(control(STUDIO_VOICE).items[1].text), u8("新しい声（録音中）"));
    EXPECT_EQ(control(STUDIO_VOICE).selection, 1);
    EXPECT_EQ(u8(control(STUDIO_VERSES).items[2].text), u8("1 上　未録音"));
    EXPECT_EQ(text(STUDIO_FORMAT), u8("録音の形式: 最初の録音で決まります"));
    // The first missing required verse is the prelude's lower verse; its text is shown.
    EXPECT_EQ(control(STUDIO_VERSES).selection, 1);
    EXPECT_NE(text(STUDIO_POEM).find("\r\n"), std::string::npos);
    headless_control(DIALOG, STUDIO_VERSES).selection = 2;
    press(STUDIO_VERSES, 1);
    EXPECT_EQ(text(STUDIO_POEM), u8("秋の田の\r\nかりほの庵の\r\n苫をあらみ"));

    press(STUDIO_RECORD);
    int rate = 0, channels = 0;
    ASSERT_TRUE(headless_wave_input_open(&rate, &channels));
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(text(STUDIO_RECORD), u8("停止"));
    EXPECT_FALSE(control(STUDIO_VERSES).enabled);
    EXPECT_FALSE(control(STUDIO_VOICE).enabled);
    headless_wave_input_feed(spoken(44100, 1.0, 1.0, 1.0, 16384));
    studio_dialog_tick(DIALOG);
    EXPECT_EQ(text(STUDIO_TIME), u8("3.0 秒"));
    // A peak of half full scale: -6 dBFS, 54 steps of the meter's 60.
    EXPECT_EQ(text(STUDIO_LEVEL), "-6.0 dBFS");
    EXPECT_EQ(control(STUDIO_METER).progress_position, 54);
    EXPECT_EQ(text(STUDIO_WARNING), "");
    press(STUDIO_RECORD);
    EXPECT_FALSE(headless_wave_input_open());
    EXPECT_TRUE(control(STUDIO_ACCEPT).enabled && control(STUDIO_PREVIEW).enabled && control(STUDIO_RETRY).enabled);
    EXPECT_FALSE(control(STUDIO_RECORD).enabled) << "a take is accepted or thrown away before the next";

    press(STUDIO_ACCEPT);
    const std::string file = base + "\\録音中@新しい声\\新しい声_001_1.ogg";
    PcmFormat format;
    std::vector<uint8_t> pcm;
    ASSERT_EQ(decode_ogg_memory(file.c_str(), &format, &pcm), 1);
    EXPECT_EQ(format.sample_rate, 44100);
    EXPECT_NEAR(double(pcm.size() / 2), 44100 * 1.8, 4.0) << "0.3 s, the second of tone, 0.5 s";
    EXPECT_EQ(u8(control(STUDIO_VERSES).items[2].text), u8("1 上　録音済み"));
    EXPECT_EQ(control(STUDIO_VERSES).selection, 3) << "on to the next missing verse";
    EXPECT_EQ(text(STUDIO_FORMAT), u8("録音の形式: 44100 Hz モノラル 16ビット"));
    EXPECT_TRUE(control(STUDIO_RECORD).enabled);
    EXPECT_FALSE(control(STUDIO_ACCEPT).enabled);
}

// The meter is a bar from -60 dBFS to 0, one step a decibel, with the figure beside it; it opens
// empty, and a take's silence empties it again.
TEST_F(StudioWindow, TheLevelMeterShowsThePeakAsABarFromMinus60dBFSAndItsFigure)
{
    struct Case {
        double dbfs;
        int position;
        const char* figure;
    } cases[] = {
        {0.0, 60, "0.0 dBFS"},
        {-0.4, 60, "-0.4 dBFS"},
        {-6.02, 54, "-6.0 dBFS"},
        {-30.5, 30, "-30.5 dBFS"},  // halves round away from zero, as the figure does
        {-59.6, 0, "-59.6 dBFS"},
        {-60.0, 0, "-60.0 dBFS"},
        {-72.3, 0, "-72.3 dBFS"},  // below the bar: the figure still tells it
        {TAKE_SILENT_DBFS, 0, "-∞ dBFS"},
    };
    for (const Case& c : cases) {
        const LevelMeter meter = level_meter(c.dbfs);
        EXPECT_EQ(meter.position, c.position) << c.dbfs;
        EXPECT_EQ(u8(meter.figure), u8(c.figure)) << c.dbfs;
    }

    studio_dialog_init(DIALOG);
    EXPECT_EQ(control(STUDIO_METER).progress_min, 0);
    EXPECT_EQ(control(STUDIO_METER).progress_max, 60);
    EXPECT_EQ(control(STUDIO_METER).progress_position, 0);
    EXPECT_EQ(text(STUDIO_LEVEL), u8("-∞ dBFS"));
    new_voice("v");
    press(STUDIO_RECORD);
    headless_wave_input_feed(spoken(44100, 0.1, 0.2, 0.0, 32000 / 10.0));
    studio_dialog_tick(DIALOG);
    EXPECT_EQ(control(STUDIO_METER).progress_position, 40) << "a tenth of full scale is -20 dBFS";
    EXPECT_EQ(text(STUDIO_LEVEL), "-20.2 dBFS");
    headless_wave_input_feed(std::vector<int16_t>(4410, 0));
    studio_dialog_tick(DIALOG);
    EXPECT_EQ(control(STUDIO_METER).progress_position, 0);
    EXPECT_EQ(text(STUDIO_LEVEL), u8("-∞ dBFS"));
    press(STUDIO_RECORD);
}

TEST_F(StudioWindow, TakesThatAreNotKeptSilenceClippingAMinuteAndRetry)
{
    studio_dialog_init(DIALOG);
    new_voice("v");
    const size_t boxes = headless_shown_boxes().size();
    record(std::vector<int16_t>(44100, 0));
    EXPECT_EQ(headless_shown_boxes().size(), boxes + 1);
    EXPECT_EQ(last_box(), u8("音が録音されていません。マイクと入力の音量を確かめてください。"));
    EXPECT_TRUE(control(STUDIO_RECORD).enabled);
    EXPECT_FALSE(control(STUDIO_ACCEPT).enabled);

    std::vector<int16_t> loud = spoken(44100, 0.5, 0.5, 0.5);
    loud[30000] = -32768;
    record(loud);
    EXPECT_EQ(text(STUDIO_WARNING), u8("音が割れています。入力の音量を下げて録り直してください"));
    press(STUDIO_RETRY);
    EXPECT_FALSE(control(STUDIO_ACCEPT).enabled);
    EXPECT_FALSE(path_exists((base + "\\録音中@v\\v_000_2.ogg").c_str())) << "a take thrown away writes nothing";

    press(STUDIO_RECORD);
    headless_wave_input_feed(spoken(44100, 1.0, 30.0, 31.0));
    studio_dialog_tick(DIALOG);
    EXPECT_FALSE(studio_recording()) << "a take stops by itself at a minute";
    EXPECT_FALSE(headless_wave_input_open());
    EXPECT_EQ(text(STUDIO_TIME), u8("60.0 秒"));
    EXPECT_EQ(last_box(), u8("録音が60秒になったので止めました。"));
    EXPECT_TRUE(control(STUDIO_ACCEPT).enabled);
}

// An input that stops giving samples without reporting an error (a microphone unplugged, its
// sound server gone) ends the take as a failed one does: the recording stops, the part recorded
// is kept for review, and the player is told once.
TEST_F(StudioWindow, AnInputThatGivesNothingForTwoSecondsEndsTheTake)
{
    struct {
        uint32_t silent_ms;
        bool stopped;
    } cases[] = {
        {1900, false},  // a device late with a buffer or two still records
        {2000, false},
        {2001, true},
        {60000, true},  // the window's thread was held up: a minute passed without a tick
    };
    for (const auto& c : cases) {
        studio_dialog_init(DIALOG);
        new_voice("v" + std::to_string(c.silent_ms));
        const size_t boxes = headless_shown_boxes().size();
        headless_set_tick(10000, 0);
        press(STUDIO_RECORD);
        headless_wave_input_feed(spoken(44100, 0.1, 0.5, 0.1));
        headless_set_tick(10700, 0);
        studio_dialog_tick(DIALOG);
        headless_set_tick(10700 + c.silent_ms, 0);
        studio_dialog_tick(DIALOG);
        EXPECT_EQ(studio_recording(), !c.stopped) << c.silent_ms;
        EXPECT_EQ(headless_wave_input_open(), !c.stopped) << c.silent_ms;
        if (c.stopped) {
            EXPECT_EQ(headless_shown_boxes().size(), boxes + 1) << c.silent_ms;
            EXPECT_EQ(last_box(), u8("録音の機器が止まったので、録音を止めました。")) << c.silent_ms;
            EXPECT_TRUE(control(STUDIO_ACCEPT).enabled) << c.silent_ms;
        } else {
            EXPECT_EQ(headless_shown_boxes().size(), boxes) << c.silent_ms;
            press(STUDIO_RECORD);
        }
        reset_studio();
    }
}

// Regression: after 採用 the time and the clipping warning of the take stayed beside the next verse.
TEST_F(StudioWindow, TheTimeAndTheWarningOfATakeGoWithIt)
{
    studio_dialog_init(DIALOG);
    new_voice("v");
    std::vector<int16_t> loud = spoken(44100, 0.5, 0.5, 0.5);
    loud[30000] = -32768;
    for (int command : {STUDIO_ACCEPT, STUDIO_RETRY}) {
        SCOPED_TRACE(command == STUDIO_ACCEPT ? "accept" : "retry");
        record(loud);
        ASSERT_EQ(text(STUDIO_TIME), u8("1.5 秒"));
        ASSERT_NE(text(STUDIO_WARNING), "");
        press(command);
        EXPECT_EQ(text(STUDIO_TIME), "");
        EXPECT_EQ(text(STUDIO_WARNING), "");
    }
    // A silent take is refused, its time still shown; another verse leaves it behind.
    record(std::vector<int16_t>(44100, 0));
    ASSERT_EQ(text(STUDIO_TIME), u8("1.0 秒"));
    headless_control(DIALOG, STUDIO_VERSES).selection = 7;
    press(STUDIO_VERSES, 1);
    EXPECT_EQ(text(STUDIO_TIME), "");
}

TEST_F(StudioWindow, TheFirstTakeSetsTheFormatFromWhatTheDeviceRecordsAndLaterTakesKeepIt)
{
    studio_dialog_init(DIALOG);
    new_voice("v");
    headless_wave_input_formats({{48000, 1}, {22050, 1}});
    record(spoken(48000, 0.5, 0.5, 0.5));
    int rate = 0;
    press(STUDIO_ACCEPT);
    EXPECT_EQ(text(STUDIO_FORMAT), u8("録音の形式: 48000 Hz モノラル 16ビット"));
    press(STUDIO_RECORD);
    headless_wave_input_open(&rate);
    EXPECT_EQ(rate, 48000);
    press(STUDIO_RECORD);

    // The test voice is recorded at 22050 Hz: its takes are too, and a device that cannot is told.
    headless_control(DIALOG, STUDIO_VOICE).selection = 0;
    press(STUDIO_VOICE, 1);
    EXPECT_EQ(text(STUDIO_FORMAT), u8("録音の形式: 22050 Hz モノラル 16ビット"));
    press(STUDIO_RECORD);
    headless_wave_input_open(&rate);
    EXPECT_EQ(rate, 22050);
    press(STUDIO_RECORD);
    headless_wave_input_formats({{48000, 1}});
    press(STUDIO_RECORD);
    EXPECT_FALSE(studio_recording());
    EXPECT_EQ(last_box(), u8("この読手の録音の形式では録音できません。\r\n(WAVファイルの取り込みは使えます)"));
}

// A missing device is told as such, with where Windows keeps the microphone from programs,
// whatever the voice: a voice with recordings was blamed for its format.
TEST_F(StudioWindow, WithoutAnInputDeviceTheWindowSaysSoAndStaysUsable)
{
    const std::string no_device = u8("録音できる機器が見つかりません。\r\nマイクがつながっているか、Windowsの 設定 > "
                                     "プライバシーとセキュリティ > マイク で「マイクへのアクセス」と「デスクトップ "
                                     "アプリがマイクにアクセスできるようにする」がオンになっているかを確かめてください。\r\n"
                                     "(WAVファイルの取り込みは使えます)");
    struct Case {
        const char* what;
        bool new_voice;   // a voice being made, or the test voice (22050 Hz)
        bool start_fails; // the device answers for its formats but does not start; or it has none
    } cases[] = {
        {"a new voice, no format", true, false},
        // Regression: 「この読手の録音の形式では録音できません」.
        {"a voice with recordings, no format", false, false},
        {"a new voice, no start", true, true},
        {"a voice with recordings, no start", false, true},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless_wave_input_formats({}, !c.start_fails);
        headless_wave_input_fail_start(c.start_fails);
        studio_dialog_init(DIALOG);
        if (c.new_voice) new_voice("v" + std::to_string(++made));
        const std::string format = text(STUDIO_FORMAT);
        press(STUDIO_RECORD);
        EXPECT_FALSE(studio_recording());
        EXPECT_EQ(last_box(), no_device);
        EXPECT_EQ(text(STUDIO_FORMAT), format);
        EXPECT_TRUE(control(STUDIO_IMPORT).enabled);
        EXPECT_TRUE(control(STUDIO_RECORD).enabled);
    }
    // A device that records, only not in the voice's format: the format is the cause.
    headless_wave_input_fail_start(false);
    headless_wave_input_formats({{48000, 1}});
    studio_dialog_init(DIALOG);
    press(STUDIO_RECORD);
    EXPECT_EQ(last_box(), u8("この読手の録音の形式では録音できません。\r\n(WAVファイルの取り込みは使えます)"));
}

TEST_F(StudioWindow, NamesThatCannotBeAVoiceAreRefused)
{
    studio_dialog_init(DIALOG);
    new_voice("a?b");
    EXPECT_EQ(headless_shown_boxes().back().owner, DIALOG);
    EXPECT_EQ(u8(headless_shown_boxes().back().caption), u8("エラー"));
    headless_type(DIALOG, STUDIO_NEW_NAME, "<U+1F600>", false);
    press(STUDIO_NEW);
    EXPECT_EQ(last_box(), u8("この名前には、読手の名前に使えない文字があります。"));
    new_voice("test");
    EXPECT_EQ(last_box(), u8("この名前の読手はもうあります。"));
    EXPECT_EQ(control(STUDIO_VOICE).items.size(), 1u);
}

TEST_F(StudioWindow, TheLastVerseMakesTheVoiceAVoiceOfTheMenuAndTheCheckIsOffered)
{
    scan_yomite_folders();
    select_voice();
    studio_dialog_init(DIALOG);
    new_voice("v");
    StudioVoice voice{"v", "v", true};
    const std::vector<int16_t> take = spoken(44100, 0.1, 0.2, 0.1);
    PcmFormat format;
    format.sample_rate = 44100;
    for (int i = 1; i < STUDIO_VERSE_COUNT - 1; ++i) ASSERT_EQ(write_take(voice, i, format, take.data(), take.size(), 0.01), TAKE_WRITTEN);
    headless_control(DIALOG, STUDIO_VOICE).selection = 0;
    press(STUDIO_VOICE, 1);
    headless_control(DIALOG, STUDIO_VOICE).selection = 1;
    press(STUDIO_VOICE, 1);
    EXPECT_EQ(control(STUDIO_VERSES).selection, STUDIO_VERSE_COUNT - 1) << "the one verse missing";
    headless_queue_answer(ANSWER_YES);
    record(spoken(44100, 0.5, 0.5, 0.5));
    press(STUDIO_ACCEPT);
    EXPECT_TRUE(path_exists((base + "\\@v\\v_100_2.ogg").c_str()));
    EXPECT_EQ(g_yomite_names, (std::vector<std::string>{"test", "v"}));
    EXPECT_EQ(current_yomite_name(), std::string("test")) << "the reading keeps its voice";
    EXPECT_EQ(u8(headless_shown_boxes().back().caption), u8("確認"));
    EXPECT_EQ(harness_opened_windows(), std::vector<int>{COMMAND_CHECK_VOICES});
    EXPECT_EQ(harness_checked_voice(), 1);
    ASSERT_EQ(control(STUDIO_VOICE).items.size(), 2u);
    EXPECT_EQ(u8(control(STUDIO_VOICE).items[1].text), "v") << "no longer a voice being made";
}

// Regression: once the rename failed, a voice being made that held every verse stayed one for
// good, since only a written take or an import looked at its completion again.
TEST_F(StudioWindow, AVoiceBeingMadeThatHoldsEveryVerseIsOpenedWhenShownOrToldWhyNot)
{
    scan_yomite_folders();
    select_voice();
    complete_workshop("v");
    ASSERT_TRUE(make_folder((base + "\\@v").c_str()));
    studio_dialog_init(DIALOG);
    ASSERT_EQ(control(STUDIO_VOICE).items.size(), 2u);
    const size_t boxes = headless_shown_boxes().size();
    choose_voice(1);
    ASSERT_EQ(headless_shown_boxes().size(), boxes + 1) << "told once for this showing";
    EXPECT_EQ(last_box(), u8("読手「v」の録音はそろいましたが、フォルダ「@v」がもうあるので、読手のメニューに入れられません。\r\n"
                             "そのフォルダの名前を変えるか別の場所に移してから、もう一度この読手を選んでください。"));
    EXPECT_EQ(u8(control(STUDIO_VOICE).items[1].text), u8("v（録音中）"));
    EXPECT_EQ(control(STUDIO_VOICE).selection, 1);
    EXPECT_EQ(g_yomite_names, std::vector<std::string>{"test"});
    headless_control(DIALOG, STUDIO_VERSES).selection = 5;
    press(STUDIO_VERSES, 1);
    EXPECT_EQ(headless_shown_boxes().size(), boxes + 1);

    // The folder moved away, the voice chosen again: it joins the menu, and the check is offered.
    ASSERT_TRUE(rename_folder((base + "\\@v").c_str(), (base + "\\old v").c_str()));
    choose_voice(0);
    headless_queue_answer(ANSWER_NO);
    choose_voice(1);
    EXPECT_EQ(g_yomite_names, (std::vector<std::string>{"test", "v"}));
    EXPECT_TRUE(path_exists((base + "\\@v\\v_100_2.ogg").c_str()));
    EXPECT_EQ(u8(headless_shown_boxes().back().caption), u8("確認"));
    EXPECT_EQ(headless_shown_boxes().size(), boxes + 2);
    ASSERT_EQ(control(STUDIO_VOICE).items.size(), 2u);
    EXPECT_EQ(u8(control(STUDIO_VOICE).items[1].text), "v");
    EXPECT_EQ(control(STUDIO_VOICE).selection, 1);
    EXPECT_TRUE(harness_opened_windows().empty());
}

#ifndef _WIN32
// When no folder of the name is there and the system still refuses (on Windows, Explorer showing
// the workshop), the player is told to close what holds it. A link that leads nowhere stands in
// for that here: the name is free to look at, yet the rename is refused.
TEST_F(StudioWindow, ARenameTheSystemRefusesIsToldAsAFolderHeldOpen)
{
    complete_workshop("w");
    std::string link = sjis_to_utf8(base) + "/@w";
    for (char& c : link)
        if (c == '\\') c = '/';
    ASSERT_EQ(symlink("nowhere", link.c_str()), 0);
    ASSERT_FALSE(path_exists((base + "\\@w").c_str()));
    studio_dialog_init(DIALOG);
    const size_t boxes = headless_shown_boxes().size();
    choose_voice(1);
    ASSERT_EQ(headless_shown_boxes().size(), boxes + 1);
    EXPECT_EQ(last_box(), u8("読手「w」の録音はそろいましたが、フォルダ「録音中@w」の名前を「@w」に変えられませんでした。\r\n"
                             "エクスプローラーなどのほかのプログラムがこのフォルダを開いているかもしれません。"
                             "閉じてから、もう一度この読手を選んでください。"));
    EXPECT_TRUE(path_exists((base + "\\録音中@w\\w_100_2.ogg").c_str()));
}
#endif

TEST_F(StudioWindow, PreviewPlaysTheTakeAloneAsTheReadingWouldAndLeavesNoFile)
{
    studio_dialog_init(DIALOG);
    new_voice("v");
    record(spoken(44100, 0.5, 0.5, 0.5));
    press(STUDIO_PREVIEW);
    EXPECT_EQ(g_playback_state, StudioTake);
    ASSERT_EQ(headless_wave_writes().size(), 1u);
    EXPECT_FALSE(path_exists((base + "\\hinarekota_take.ogg").c_str()));
    std::vector<LoudSegment> sounds = loud_segments(headless_wave_writes()[0].bytes);
    ASSERT_EQ(sounds.size(), 1u);
    play_wave_to_end();
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_FALSE(wave_device_is_open());
}

// The program's folder may be one the user cannot write (a program put under Program Files).
// Regression: 試聴 wrote the take beside the program to decode it back, and there it only said
// that it could not. Folders stand where that file and its temporary would go, so that a write
// fails: the take is still heard, nothing is said or left in the folder, and what plays is what
// the reading prepares from the take once it is accepted.
TEST_F(StudioWindow, PreviewNeedsNoWritableProgramFolderAndPlaysWhatTheAcceptedTakeWillBe)
{
    const std::string in_the_way = base + "\\hinarekota_take.ogg";
    for (const std::string& folder : {in_the_way, user_file_temporary_path(in_the_way.c_str())})
        ASSERT_TRUE(make_folder(folder.c_str()));
    studio_dialog_init(DIALOG);
    new_voice("v");
    ASSERT_EQ(control(STUDIO_VERSES).selection, 1) << "the prelude's lower verse";
    record(spoken(44100, 0.5, 0.5, 0.5));
    std::vector<FolderEntry> before, after;
    ASSERT_TRUE(list_folder(base.c_str(), &before));
    const size_t boxes = headless_shown_boxes().size();
    press(STUDIO_PREVIEW);
    EXPECT_EQ(headless_shown_boxes().size(), boxes);
    EXPECT_EQ(g_playback_state, StudioTake);
    ASSERT_EQ(headless_wave_writes().size(), 1u);
    ASSERT_TRUE(list_folder(base.c_str(), &after));
    EXPECT_EQ(after.size(), before.size());
    const std::vector<uint8_t> played = headless_wave_writes()[0].bytes;
    play_wave_to_end();

    press(STUDIO_ACCEPT);
    const AdjustmentTable none[ADJUSTMENT_KINDS];  // a voice being made has no adjustments
    ClipRequest request = verse_clip_request(0, SIMONOKU, g_settings, none);
    request.path = studio_clip_path(StudioVoice{"v", "v", true}, 1);
    request.pause = 0;
    ClipPair pair;
    ASSERT_EQ(make_clip(pair, SIMONOKU, request), CLIP_READY);
    const ClipBuffer& clip = pair.simonoku;
    ASSERT_GT(clip.length, clip.start);
    EXPECT_TRUE(played == std::vector<uint8_t>(clip.data + clip.start, clip.data + clip.length))
        << played.size() << " bytes played, " << clip.length - clip.start << " prepared from the file";
}

TEST_F(StudioWindow, AnImportRunsOnItsWorkerAndReportsWhatItLeftOut)
{
    studio_dialog_init(DIALOG);
    new_voice("v");
    const std::string in = base + "\\wavs";
    ASSERT_TRUE(make_folder(in.c_str()));
    PcmFormat format;
    format.sample_rate = 44100;
    std::vector<int16_t> take = spoken(44100, 0.2, 0.3, 0.2);
    std::vector<int32_t> values(take.begin(), take.end());
    for (int card = 1; card <= 3; ++card)
        for (int half = 1; half <= 2; ++half)
            write_bytes(in + "\\r_00" + std::to_string(card) + "_" + std::to_string(half) + ".wav", make_wav(format, pcm16(values)));
    write_bytes(in + "\\notes.txt", bytes_of("x"));
    headless_queue_folder(FOLDER_CHOSEN, in);
    press(STUDIO_IMPORT);
    EXPECT_EQ(text(STUDIO_IMPORT), u8("中止"));
    EXPECT_FALSE(control(STUDIO_CLOSE).enabled);
    finish_import();
    EXPECT_EQ(text(STUDIO_PROGRESS), u8("6個のファイルを取り込みました"));
    EXPECT_EQ(text(STUDIO_REPORT), u8("[notes.txt] どの句のファイルか名前からわかりません\r\n"));
    EXPECT_EQ(u8(control(STUDIO_VERSES).items[7].text), u8("3 下　録音済み"));
    EXPECT_EQ(text(STUDIO_FORMAT), u8("録音の形式: 44100 Hz モノラル 16ビット"));
    EXPECT_EQ(text(STUDIO_IMPORT), u8("取り込み..."));
    press(STUDIO_CLOSE);
    EXPECT_TRUE(headless_dialog_ended(DIALOG));
}

// Only はい replaces a recording the voice has; いいえ keeps it and brings in the rest; キャンセル,
// or a box that gives no answer at all, brings in nothing.
TEST_F(StudioWindow, AnImportReplacesRecordingsOnlyWhenTheAnswerIsYes)
{
    studio_dialog_init(DIALOG);
    PcmFormat format;
    format.sample_rate = 44100;
    const std::vector<int16_t> old_take = spoken(44100, 0.2, 0.3, 0.2), new_take = spoken(44100, 0.2, 0.6, 0.2);
    const std::string in = base + "\\wavs";
    ASSERT_TRUE(make_folder(in.c_str()));
    std::vector<int32_t> values(new_take.begin(), new_take.end());
    write_bytes(in + "\\001_1.wav", make_wav(format, pcm16(values)));  // the voice has 1 上
    write_bytes(in + "\\001_2.wav", make_wav(format, pcm16(values)));  // and not 1 下
    struct Case {
        int answer;
        bool replaced, imported;
    } cases[] = {
        {ANSWER_YES, true, true},
        {ANSWER_NO, false, true},
        {ANSWER_CANCEL, false, false},
        // Regression: an answer of 0 (a box that could not be shown) replaced the recording.
        {0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string name = "v" + std::to_string(c.answer);
        new_voice(name);
        StudioVoice voice{name, name, true};
        ASSERT_EQ(write_take(voice, 2, format, old_take.data(), old_take.size(), 0.01), TAKE_WRITTEN);
        const Bytes kept = read_bytes(studio_clip_path(voice, 2));
        headless_queue_folder(FOLDER_CHOSEN, in);
        headless_queue_answer(c.answer);
        press(STUDIO_IMPORT);
        EXPECT_EQ(u8(headless_shown_boxes().back().caption), u8("確認"));
        EXPECT_EQ(studio_import_present(), c.imported);
        finish_import();
        EXPECT_EQ(read_bytes(studio_clip_path(voice, 2)) != kept, c.replaced);
        EXPECT_EQ(path_exists(studio_clip_path(voice, 3).c_str()), c.imported);
    }
}

TEST_F(StudioWindow, TheStudioDoesNotOpenDuringTheMemorisationTime)
{
    memorisation_command();
    ASSERT_TRUE(memorisation_counting());
    EXPECT_FALSE(on_command(COMMAND_STUDIO, 0));
    EXPECT_TRUE(harness_opened_windows().empty());
    EXPECT_EQ(last_box(), u8("読み上げ中や暗記時間中は録音できません。"));
    stop_memorisation();
    on_command(COMMAND_STUDIO, 0);
    EXPECT_EQ(harness_opened_windows(), std::vector<int>{COMMAND_STUDIO});
}
