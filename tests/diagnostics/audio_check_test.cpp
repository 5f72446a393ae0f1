// The audio check run: its two texts byte for byte, every kind of bad file as one line while the
// run goes on, the reference format, the progress calls, and the active voice left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "audio/clip_analysis.h"
#include "audio/ogg_decoder.h"
#include "base/app_paths.h"
#include "base/settings.h"
#include "diagnostics/audio_check.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"
#include "voices/voices.h"

namespace {

const std::string INFO_HEAD = "-- 音声ファイル情報 --\r\n";
const std::string RESULT_HEAD = "-- 結果 --\r\n";
const std::string DONE_CLEAN = "完了しました。\r\nエラーはありませんでした。\r\n";
const std::string DONE_ERRORS = "完了しました。\r\nエラー発見!! 修正して下さい。\r\n";

// A run with every text it showed, in order.
struct CheckRun {
    AudioCheckReport report;
    std::vector<std::pair<AudioCheckText, std::string>> shown;
};

CheckRun check(int32_t index)
{
    CheckRun run;
    run.report = run_audio_check(index, [&](AudioCheckText which, const std::string& text) {
        run.shown.push_back({which, text});
    });
    return run;
}

// How many times the piece occurs in the text.
size_t count(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) n++;
    return n;
}

// Half a second of a 440 Hz tone between silences, 16-bit, in the rate and channel count given.
bool write_odd_clip(const std::string& path, int rate, int channels)
{
    std::vector<int32_t> tone = sine(440, 12000, rate, rate / 2);
    std::vector<int32_t> samples;
    for (int i = 0; i < rate / 4; i++)
        for (int ch = 0; ch < channels; ch++) samples.push_back(0);
    for (int32_t v : tone)
        for (int ch = 0; ch < channels; ch++) samples.push_back(v);
    PcmFormat format;
    format.sample_rate = rate;
    format.channels = channels;
    return encode_ogg(path, format, pcm16(samples));
}

class AudioCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = reset_program_state("audio_check");
        // The active voice is another one, with another prefix than the test voice's "tv".
        g_yomite_names = {"今の声", "読手ソ表"};
        g_current_yomite = 0;
        g_clip_prefix = "now";
        voice = install_test_voice(base, "読手ソ表");
    }
    void TearDown() override { reset_voices(); }

    std::string clip(int card, int half) const
    {
        char name[32];
        snprintf(name, sizeof name, "\\tv_%03d_%d.ogg", card, half);
        return voice + name;
    }

    std::string base, voice;
};

TEST_F(AudioCheck, ACompleteVoiceHasAnEntryPerFileAndNoErrors)
{
    CheckRun run = check(1);

    EXPECT_EQ(run.report.errors, 0);
    EXPECT_EQ(u8(run.report.result), u8(RESULT_HEAD + DONE_CLEAN));
    EXPECT_EQ(run.report.info.compare(0, INFO_HEAD.size(), INFO_HEAD), 0);
    EXPECT_EQ(count(run.report.info, "\r\n  16 bit, 22050 Hz,  MONO -> HEAD = "), 201u);
    EXPECT_EQ(count(run.report.info, "[ " + clip(0, 2) + " ] "), 1u);
    EXPECT_EQ(count(run.report.info, "_000_1.ogg"), 0u);  // the prelude's upper verse is not looked for

    // One entry in full, from the reader's own measurement of the decoded clip.
    std::string wav = base + "\\expected.wav";
    ASSERT_EQ(decode_ogg(clip(7, 1).c_str(), wav.c_str()), 1);
    double head, tail, total;
    ASSERT_EQ(read_wav_file(wav.c_str(), g_settings.threshold, &head, &tail, &total, nullptr, nullptr, nullptr), 1);
    // The clip has 0.30 s of silence before its tone and 0.25 s after it.
    EXPECT_NEAR(head, 0.30, 0.01);
    EXPECT_NEAR(total - tail, 0.25, 0.01);
    char entry[512];
    snprintf(entry, sizeof entry, "[ %s ] \r\n  16 bit, 22050 Hz,  MONO -> HEAD = %.3f, TAIL = %.3f, \r\n",
             clip(7, 1).c_str(), head, total - tail);
    EXPECT_EQ(count(run.report.info, entry), 1u) << u8(entry);
    // The entries follow the check's order: prelude lower verse, then card by card, upper first.
    EXPECT_LT(run.report.info.find(clip(0, 2)), run.report.info.find(clip(1, 1)));
    EXPECT_LT(run.report.info.find(clip(1, 1)), run.report.info.find(clip(1, 2)));
    EXPECT_LT(run.report.info.find(clip(99, 2)), run.report.info.find(clip(100, 1)));

    // Both texts are shown at the start, the information after every entry, the result at the end.
    ASSERT_EQ(run.shown.size(), 2u + 201u + 1u);
    EXPECT_EQ(run.shown[0], std::make_pair(CHECK_INFO_TEXT, INFO_HEAD));
    EXPECT_EQ(run.shown[1], std::make_pair(CHECK_RESULT_TEXT, RESULT_HEAD));
    EXPECT_EQ(run.shown[202], std::make_pair(CHECK_INFO_TEXT, run.report.info));
    EXPECT_EQ(run.shown.back(), std::make_pair(CHECK_RESULT_TEXT, run.report.result));

    // The active voice and its prefix are as before; no temporary file and no box remain.
    EXPECT_EQ(g_current_yomite, 0);
    EXPECT_EQ(g_clip_prefix, "now");
    EXPECT_FALSE(temp_wav_left());
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST_F(AudioCheck, EveryBadFileIsOneLineAndTheRunGoesOn)
{
    ASSERT_TRUE(delete_file(clip(10, 1).c_str()));
    write_text(clip(20, 2), "OggS but not really an ogg file");
    write_text(clip(25, 1), "");
    ASSERT_TRUE(write_odd_clip(clip(30, 1), 44100, 1));
    ASSERT_TRUE(write_odd_clip(clip(40, 2), 22050, 2));
    ASSERT_TRUE(write_odd_clip(clip(50, 1), 44100, 2));  // named once, by its first difference
    ASSERT_TRUE(write_odd_clip(clip(60, 2), 22050, 6));
    CheckRun run = check(1);

    std::string want = RESULT_HEAD + "エラー!! [ " + clip(10, 1) + " ] が見つかりません\r\n" + "エラー!! [ " +
                       clip(20, 2) + " ] は不正な音声ファイルです。\r\n" + "エラー!! [ " + clip(25, 1) +
                       " ] は不正な音声ファイルです。\r\n" + "エラー!! [ " + clip(30, 1) +
                       " ] の サンプルレート が他のファイルと異なります。\r\n" + "エラー!! [ " + clip(40, 2) +
                       " ] の チャンネル数 が他のファイルと異なります。\r\n" + "エラー!! [ " + clip(50, 1) +
                       " ] の サンプルレート が他のファイルと異なります。\r\n" + "エラー!! [ " + clip(60, 2) +
                       " ] の チャンネル数 が他のファイルと異なります。\r\n" + DONE_ERRORS;
    EXPECT_EQ(u8(run.report.result), u8(want));
    EXPECT_EQ(run.report.errors, 7);

    // Files that cannot be read have no entry; the others have, in their own format.
    EXPECT_EQ(count(run.report.info, "[ "), 201u - 3u);
    EXPECT_EQ(count(run.report.info, clip(10, 1)) + count(run.report.info, clip(20, 2)), 0u);
    EXPECT_EQ(count(run.report.info, clip(30, 1) + " ] \r\n  16 bit, 44100 Hz,  MONO -> "), 1u);
    EXPECT_EQ(count(run.report.info, clip(40, 2) + " ] \r\n  16 bit, 22050 Hz,  STEREO -> "), 1u);
    EXPECT_EQ(count(run.report.info, clip(60, 2) + " ] \r\n  16 bit, 22050 Hz,  6 ch -> "), 1u);

    // Each error line was shown as it was added.
    size_t result_shows = 0;
    for (auto& s : run.shown) result_shows += s.first == CHECK_RESULT_TEXT;
    EXPECT_EQ(result_shows, 1u + 7u + 1u);
    EXPECT_TRUE(headless_shown_boxes().empty());
    EXPECT_EQ(g_current_yomite, 0);
    EXPECT_EQ(g_clip_prefix, "now");
}

TEST_F(AudioCheck, TheFirstFileReadSetsTheFormatForAllOthers)
{
    // The prelude is missing, so card 1's upper verse (stereo) becomes the reference.
    ASSERT_TRUE(delete_file(clip(0, 2).c_str()));
    ASSERT_TRUE(write_odd_clip(clip(1, 1), 22050, 2));
    g_clip_prefix = "tv";  // without a prelude file the run keeps the current prefix
    CheckRun run = check(1);

    EXPECT_EQ(count(run.report.result, " が見つかりません"), 1u);
    EXPECT_EQ(count(run.report.result, " の チャンネル数 が他のファイルと異なります。"), 199u);
    EXPECT_EQ(count(run.report.result, clip(1, 1)), 0u);
    EXPECT_EQ(run.report.errors, 200);
}

TEST_F(AudioCheck, AVoiceWithoutAPreludeFileIsCheckedUnderTheCurrentPrefix)
{
    std::string empty = base + "\\@空";
    ASSERT_TRUE(make_folder(empty.c_str()));
    g_yomite_names.push_back("空");
    CheckRun run = check(2);

    EXPECT_EQ(run.report.errors, 201);
    EXPECT_EQ(count(run.report.result, "エラー!! [ " + empty + "\\now_"), 201u);
    EXPECT_EQ(count(run.report.result, "エラー!! [ " + empty + "\\now_100_2.ogg ] が見つかりません\r\n"), 1u);
    EXPECT_EQ(run.report.info, INFO_HEAD);
    EXPECT_EQ(g_current_yomite, 0);
    EXPECT_EQ(g_clip_prefix, "now");
}

TEST_F(AudioCheck, AStaleTemporaryFileIsNotTakenForADecodedClip)
{
    // A temporary WAV file left behind by an earlier version must not pass for the broken prelude.
    PcmFormat format;
    write_bytes(std::string(g_app_paths.base_dir) + "\\hinarekota_temp.wav", make_wav(format, pcm16(sine(440, 12000, 22050, 2205))));
    write_text(clip(0, 2), "not audio");
    CheckRun run = check(1);

    EXPECT_EQ(u8(run.report.result),
              u8(RESULT_HEAD + "エラー!! [ " + clip(0, 2) + " ] は不正な音声ファイルです。\r\n" + DONE_ERRORS));
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST_F(AudioCheck, AFailureHalfWayLeavesTheReadingItsVoice)
{
    // Running out of memory in the middle of the run ends the program through the fatal error,
    // whose log names the active voice: that must be the reading's, not the one under check.
    int shows = 0;
    EXPECT_THROW(run_audio_check(1,
                                 [&](AudioCheckText, const std::string&) {
                                     if (++shows == 50) throw std::bad_alloc();
                                 }),
                 std::bad_alloc);
    EXPECT_EQ(g_current_yomite, 0);
    EXPECT_EQ(g_clip_prefix, "now");
    EXPECT_FALSE(temp_wav_left());
}

}  // namespace
