// Clip preparation on the generated test voice: the pause between the verses as played, the
// caches, the joined prelude, lengths under pitch and speed, and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/clip_preparation.h"
#include "audio/ogg_decoder.h"
#include "audio/wav_file.h"
#include "base/app_paths.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/headless/message_box.h"
#include "platform/message_box.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "settings/adjustments.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

// A program folder with the test voice active and the order 5, 17, 42, 99, ... (all cards in set).
static void start(const char* folder, bool prelude_kaminoku = false)
{
    reset_program_state(folder);
    use_test_voice(prelude_kaminoku);
    for (int32_t card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = 1;
    g_in_set_count = CARD_COUNT;
    g_reading_order = {5, 17, 42, 99};
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (card != 5 && card != 17 && card != 42 && card != 99) g_reading_order.push_back(card);
}

// The bytes of a buffer as the wave output plays them.
static Bytes played(const ClipBuffer& buffer)
{
    EXPECT_NE(buffer.data, nullptr);
    if (!buffer.data) return {};
    int32_t length = buffer.length > 0 ? buffer.length : 0;
    int32_t start = buffer.start >= 0 && buffer.start <= length ? buffer.start : 0;
    return Bytes(buffer.data + start, buffer.data + length);
}

static int32_t level(const Bytes& pcm, size_t frame)
{
    int32_t v = (int16_t)(pcm[2 * frame] | pcm[2 * frame + 1] << 8);
    return v < 0 ? -v : v;
}

// Frames from the last loud frame of the lower verse to the first loud frame of the upper verse,
// when the two buffers play back to back (16-bit mono).
static int64_t frames_between_verses(int32_t loud)
{
    Bytes simonoku = played(g_live_pair.simonoku), kaminoku = played(g_live_pair.kaminoku);
    int64_t last = -1, first = -1;
    for (size_t i = 0; i < simonoku.size() / 2; i++)
        if (level(simonoku, i) >= loud) last = (int64_t)i;
    for (size_t i = 0; i < kaminoku.size() / 2 && first < 0; i++)
        if (level(kaminoku, i) >= loud) first = (int64_t)i;
    EXPECT_GE(last, 0) << "no loud frame in the lower verse";
    EXPECT_GE(first, 0) << "no loud frame in the upper verse";
    return (int64_t)simonoku.size() / 2 - last + first;
}

TEST(ClipPreparation, PauseBetweenTheVersesIsMaSimonokuToTheFrame)
{
    // Loudness is judged before the volume is applied, so the volume stays 0 here.
    struct Case {
        double fadein, pause, threshold, pitch, speed;
    } cases[] = {
        {0.1, 1.0, 0.01, 0, 0},       // the defaults
        {0.0, 1.0, 0.01, 0, 0},       // the upper verse plays from its first byte
        {0.1, 0.25, 0.01, 0, 0},      // its leading silence (0.3 s) is longer than the pause
        {0.2, 0.25, 0.01, 0, 0},      // the fade-in fills most of the pause
        {0.1, 2.0, 0.01, 0, 0},
        {0.2, 1.0, 0.05, 0, 0},
        {0.1, 1.0, 0.01, 3, 0},       // pitch only
        {0.1, 1.0, 0.01, 0, -2},      // speed only
        {0.1, 0.7, 0.01, 12, -12},    // both
        {0.1, 1.0, 0.01, -1.5, 1.25}, // both, the other way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade-in " << c.fadein << ", pause " << c.pause << ", threshold "
                                        << c.threshold << ", pitch " << c.pitch << ", speed " << c.speed);
        for (int step = 0; step < 2; step++) {
            start("pause");
            g_settings.kaminoku_fadein = c.fadein;
            g_settings.ma_simonoku = c.pause;
            g_settings.threshold = c.threshold;
            // Step 0 reads the prelude and card 5; step 1 reads card 5's lower verse and card 17.
            for (int32_t card : {0, 5, 17}) {
                for (int half = 0; half < 2; half++) {
                    g_working_tables[Pitch][card][half] = c.pitch;
                    g_working_tables[Speed][card][half] = c.speed;
                }
            }
            prepare_pair(step, step + 1);
            ASSERT_NE(g_live_pair.kaminoku.data, nullptr);
            ASSERT_NE(g_live_pair.simonoku.data, nullptr);
            if (c.pitch == 0) {
                EXPECT_EQ(identify_clip(g_live_pair.kaminoku.data, (size_t)g_live_pair.kaminoku.length).card,
                          step == 0 ? 5 : 17);
            }
            int32_t loud = (int32_t)(32767 * c.threshold);
            EXPECT_EQ(frames_between_verses(loud), (int64_t)(c.pause * 22050)) << "step " << step;
        }
    }
}

TEST(ClipPreparation, AFadeInLongerThanThePauseLeavesTheLowerVerseNoSilence)
{
    // The upper verse's fade-in is played in full; the lower verse then ends where its last loud
    // frame starts.
    for (double pause : {0.25, 0.0}) {
        SCOPED_TRACE(pause);
        start("long-fade");
        g_settings.kaminoku_fadein = 0.5;
        g_settings.ma_simonoku = pause;
        prepare_pair(0, 1);
        EXPECT_EQ(g_live_pair.kaminoku_lead, (int32_t)(pause * 22050) * 2);
        ASSERT_NE(g_live_pair.simonoku.data, nullptr);
        Bytes data(g_live_pair.simonoku.data, g_live_pair.simonoku.data + g_live_pair.simonoku.length + 2);
        EXPECT_GE(level(data, (size_t)g_live_pair.simonoku.length / 2), 327);
    }
}

TEST(ClipPreparation, LeadIsTheUpperVerseSilenceBeforeItsVoiceCappedAtThePause)
{
    struct Case {
        double fadein, pause;
        int32_t lead_min, lead_max;  // bytes (the recorded lead-in is 0.30 s, smeared a little by the codec)
    } cases[] = {
        {0.1, 1.0, 4410 - 60, 4410},           // 0.1 s of fade-in before the voice
        {0.0, 1.0, 13230 - 400, 13230 + 400},  // the whole leading silence
        {0.0, 0.2, 8820, 8820},                // capped at the pause
        {0.5, 0.25, 11024, 11024},             // capped at the pause (11025 rounded down to frames)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade-in " << c.fadein << ", pause " << c.pause);
        start("lead");
        g_settings.kaminoku_fadein = c.fadein;
        g_settings.ma_simonoku = c.pause;
        prepare_clip(g_live_pair, 1, KAMINOKU);
        EXPECT_GE(g_live_pair.kaminoku_lead, c.lead_min);
        EXPECT_LE(g_live_pair.kaminoku_lead, c.lead_max);
        EXPECT_EQ(g_live_pair.kaminoku_lead % 2, 0);
        if (c.fadein == 0) {
            EXPECT_EQ(g_live_pair.kaminoku.start, 0);
        }
    }
}

TEST(ClipPreparation, TheCacheHitsOnlyForTheSameFileAndAdjustmentsWhileTheBufferExists)
{
    start("cache");
    prepare_pair(0, 1);
    uint8_t* kaminoku = g_live_pair.kaminoku.data;
    ClipBuffer simonoku_before = g_live_pair.simonoku;

    // Asked again with unchanged tables: nothing changes, not even the device format.
    g_live_pair.device_format = {8, 8000, 2};
    prepare_pair(0, 1);
    EXPECT_EQ(g_live_pair.kaminoku.data, kaminoku);
    EXPECT_EQ(g_live_pair.simonoku.data, simonoku_before.data);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 8000);

    // A volume change of the card's upper verse prepares it again (and sets the device format).
    g_working_tables[Volume][5][0] = -3.0;
    prepare_clip(g_live_pair, 1, KAMINOKU);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 22050);
    EXPECT_EQ(g_live_pair.device_format.bits_per_sample, 16);
    EXPECT_EQ(g_live_pair.device_format.channels, 1);

    // A changed order means another file for the same position.
    g_live_pair.device_format = {8, 8000, 2};
    std::swap(g_reading_order[0], g_reading_order[1]);
    prepare_clip(g_live_pair, 1, KAMINOKU);
    EXPECT_EQ(identify_clip(g_live_pair.kaminoku.data, (size_t)g_live_pair.kaminoku.length).card, 17);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 22050);

    // Released, the same request decodes again.
    prepare_clip(g_live_pair, -1, KAMINOKU);
    EXPECT_EQ(g_live_pair.kaminoku.data, nullptr);
    EXPECT_EQ(g_live_pair.kaminoku_lead, 0);
    EXPECT_EQ(g_live_pair.kaminoku.start, 0);
    g_live_pair.device_format = {8, 8000, 2};
    prepare_clip(g_live_pair, 1, KAMINOKU);
    EXPECT_NE(g_live_pair.kaminoku.data, nullptr);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 22050);
}

// A request may carry its recording's bytes (a studio take) in place of its file: the clip is the
// file's to the byte, and the bytes of another recording are prepared afresh, never taken for the
// clip prepared before.
TEST(ClipPreparation, ARecordingCarriedAsBytesIsPreparedAsItsFileAndCachedByItsBytes)
{
    start("bytes");
    auto bytes_of_file = [](const std::string& path) {
        Bytes bytes = read_bytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    const ClipRequest from_file = clip_request(1, KAMINOKU);
    ClipRequest carried = from_file;
    carried.path = "";
    carried.ogg_bytes = bytes_of_file(from_file.path);
    ClipPair by_file, by_bytes;
    ASSERT_EQ(make_clip(by_file, KAMINOKU, from_file), CLIP_READY);
    ASSERT_EQ(make_clip(by_bytes, KAMINOKU, carried), CLIP_READY);
    EXPECT_TRUE(played(by_bytes.kaminoku) == played(by_file.kaminoku));
    EXPECT_EQ(by_bytes.kaminoku_lead, by_file.kaminoku_lead);
    EXPECT_EQ(identify_clip(by_bytes.kaminoku.data, (size_t)by_bytes.kaminoku.length).card, 5);

    carried.ogg_bytes = bytes_of_file(clip_request(2, KAMINOKU).path);
    ASSERT_EQ(make_clip(by_bytes, KAMINOKU, carried), CLIP_READY);
    EXPECT_EQ(identify_clip(by_bytes.kaminoku.data, (size_t)by_bytes.kaminoku.length).card, 17);
    carried.ogg_bytes = "not a recording";
    EXPECT_EQ(make_clip(by_bytes, KAMINOKU, carried), CLIP_DECODE_FAILED);
    EXPECT_EQ(by_bytes.kaminoku.data, nullptr);
}

// Whatever else prepares clips (an export, a try of the settings) does so into a pair of its own:
// the reading's clips, lead, caches and device format stay exactly as they were.
TEST(ClipPreparation, APairOfItsOwnLeavesTheReadingsClipsAlone)
{
    start("own-pair");
    prepare_pair(0, 1);
    const uint8_t* kaminoku = g_live_pair.kaminoku.data;
    const Bytes lower = played(g_live_pair.simonoku), upper = played(g_live_pair.kaminoku);
    const int32_t lead = g_live_pair.kaminoku_lead;
    g_live_pair.device_format = {8, 8000, 2};
    {
        ClipPair own;
        ClipRequest request = clip_request(2, KAMINOKU);
        request.pitch = 2;
        EXPECT_EQ(make_clip(own, KAMINOKU, request), CLIP_READY);
        EXPECT_EQ(make_clip(own, SIMONOKU, clip_request(3, SIMONOKU)), CLIP_READY);
        Bytes own_lower = played(own.simonoku);
        EXPECT_EQ(identify_clip(own_lower.data(), own_lower.size()), (ClipId{42, 2}));
        EXPECT_EQ(own.device_format.sample_rate, 22050);
        ClipRequest missing = clip_request(4, KAMINOKU);
        missing.path += "x";
        EXPECT_EQ(make_clip(own, KAMINOKU, missing), CLIP_DECODE_FAILED);
        EXPECT_EQ(own.kaminoku.data, nullptr);
    }
    EXPECT_EQ(g_live_pair.kaminoku.data, kaminoku);
    EXPECT_TRUE(played(g_live_pair.simonoku) == lower);
    EXPECT_TRUE(played(g_live_pair.kaminoku) == upper);
    EXPECT_EQ(g_live_pair.kaminoku_lead, lead);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 8000);
    // The reading's caches still hit: nothing is prepared again.
    prepare_pair(0, 1);
    EXPECT_EQ(g_live_pair.kaminoku.data, kaminoku);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 8000);
    EXPECT_TRUE(headless_shown_boxes().empty());
}

// The lower verse's pause is shortened by the lead of the upper verse prepared with it; when the
// upper verse changes its lead (its fade-in, or another recording), the lower verse is built again,
// so that the pause between them stays MA_SIMONOKU to the frame.
TEST(ClipPreparation, ALowerVerseIsBuiltAgainForAnUpperVerseOfAnotherLead)
{
    start("kept-pause");
    // Without an upper verse prepared the lower verse carries the whole pause.
    prepare_clip(g_live_pair, -1, KAMINOKU);
    prepare_clip(g_live_pair, 1, SIMONOKU);
    int32_t full = g_live_pair.simonoku.length;
    prepare_clip(g_live_pair, -1, SIMONOKU);

    prepare_pair(1, 2);
    int32_t lead = g_live_pair.kaminoku_lead;
    ASSERT_GT(lead, 0);
    EXPECT_EQ(g_live_pair.simonoku.length, full - lead);

    EXPECT_EQ(frames_between_verses(327), 22050);

    // A later upper verse with another lead: the lower verse follows it.
    g_settings.kaminoku_fadein = 0.0;
    prepare_pair(1, 3);
    int32_t other = g_live_pair.kaminoku_lead;
    EXPECT_NE(other, lead);
    EXPECT_EQ(g_live_pair.simonoku.length, full - other);
    EXPECT_EQ(frames_between_verses(327), 22050);

    // After an upper verse that could not be read (no lead), the next one that can be read.
    std::string file = std::string(g_app_paths.base_dir) + "\\@test\\tv_042_1.ogg";
    Bytes recording = read_bytes(file);
    write_text(file, "not an ogg file");
    release_clip(g_live_pair, KAMINOKU);
    prepare_pair(1, 3);
    EXPECT_EQ(g_live_pair.kaminoku.data, nullptr);
    EXPECT_EQ(g_live_pair.simonoku.length, full);
    write_bytes(file, recording);
    prepare_pair(1, 3);
    EXPECT_EQ(g_live_pair.simonoku.length, full - other);
    EXPECT_EQ(frames_between_verses(327), 22050);
}

TEST(ClipPreparation, PreludeWithItsUpperVerseIsJoinedWithAPause)
{
    for (double pause : {1.0, 0.5}) {
        SCOPED_TRACE(pause);
        start("prelude", true);
        g_settings.ma_simonoku = pause;
        prepare_clip(g_live_pair, 0, SIMONOKU);
        ASSERT_NE(g_live_pair.simonoku.data, nullptr);
        std::vector<LoudSegment> parts = loud_segments(played(g_live_pair.simonoku));
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].clip, (ClipId{0, 1})) << describe(parts[0].clip);
        EXPECT_EQ(parts[1].clip, (ClipId{0, 2})) << describe(parts[1].clip);
        // The upper verse's 0.25 s of trailing silence, the pause, the lower verse's 0.15 s lead-in.
        double gap = (double)(parts[1].first_loud - parts[0].last_loud) / 22050;
        EXPECT_NEAR(gap, 0.25 + pause + 0.15, 0.02);

        // Asked for the upper verse of the prelude, the upper verse is joined with itself.
        prepare_clip(g_live_pair, 0, KAMINOKU);
        parts = loud_segments(played(g_live_pair.kaminoku));
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].clip, (ClipId{0, 1}));
        EXPECT_EQ(parts[1].clip, (ClipId{0, 1}));
    }
    // Positions below 1 and past the end read the prelude; without its upper verse, alone.
    start("prelude-alone");
    for (int32_t position : {0, -5, 101, 1000}) {
        prepare_clip(g_live_pair, -1, SIMONOKU);
        prepare_clip(g_live_pair, position, SIMONOKU);
        std::vector<LoudSegment> parts = loud_segments(played(g_live_pair.simonoku));
        ASSERT_EQ(parts.size(), 1u) << position;
        EXPECT_EQ(parts[0].clip, (ClipId{0, 2})) << position;
    }
}

// Seconds of sound of a prepared upper verse, and its clip.
static double sounding_seconds(ClipId* clip)
{
    std::vector<LoudSegment> parts = loud_segments(played(g_live_pair.kaminoku));
    EXPECT_EQ(parts.size(), 1u);
    if (parts.empty()) return 0;
    *clip = parts[0].clip;
    return (double)(parts[0].last_loud - parts[0].first_loud) / 22050;
}

TEST(ClipPreparation, PitchAndSpeedChangeTheLengthAsTheyShould)
{
    struct Case {
        double pitch, speed, seconds;  // of the 0.6 s tone
        bool same_tone;
    } cases[] = {
        {0, 0, 0.6, true},
        {12, 0, 0.3, false},    // an octave up: half as long
        {0, 12, 0.3, true},     // twice as fast at the recorded pitch
        {12, -12, 0.6, false},  // an octave up at the recorded length
        {0, -12, 1.2, true},
        {-12, 0, 1.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", speed " << c.speed);
        start("lengths");
        g_settings.kaminoku_fadein = 0.0;
        g_working_tables[Pitch][5][0] = c.pitch;
        g_working_tables[Speed][5][0] = c.speed;
        prepare_clip(g_live_pair, 1, KAMINOKU);
        ClipId clip = {-1, -1};
        EXPECT_NEAR(sounding_seconds(&clip), c.seconds, 0.03);
        if (c.same_tone) {
            EXPECT_EQ(clip, (ClipId{5, 1})) << describe(clip);
        }
    }

    // Unchanged, the samples are the decoded ones before trimming, up to whole frames.
    start("unchanged");
    g_settings.kaminoku_fadein = 0.0;
    PcmFormat format;
    Bytes decoded;
    std::string path = std::string(g_app_paths.base_dir) + "\\@test\\tv_005_1.ogg";
    std::string wav = scratch_path("unchanged.wav");
    ASSERT_EQ(decode_ogg(path.c_str(), wav.c_str()), 1);
    ASSERT_TRUE(read_wav_pcm(wav.c_str(), &format, &decoded));
    prepare_clip(g_live_pair, 1, KAMINOKU);
    int32_t length = g_live_pair.kaminoku.length;
    ASSERT_GT(length, 0);
    // Only the last 0.1 s before the end is faded; the bytes before the last loud frame match.
    Bytes head(g_live_pair.kaminoku.data, g_live_pair.kaminoku.data + length - 2205 * 2);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), decoded.begin()));
}

TEST(ClipPreparation, ADecoderFailureLeavesTheBufferAbsentAndIsTriedAgain)
{
    start("broken");
    std::string file = std::string(g_app_paths.base_dir) + "\\@test\\tv_005_1.ogg";
    write_text(file, "not an ogg file at all");
    for (int attempt = 0; attempt < 2; attempt++) {
        prepare_clip(g_live_pair, 1, KAMINOKU);
        EXPECT_EQ(g_live_pair.kaminoku.data, nullptr);
        ASSERT_EQ(headless_shown_boxes().size(), (size_t)attempt + 1);
        const ShownBox& box = headless_shown_boxes().back();
        EXPECT_EQ(box.text, "oggファイルの読み込み失敗");
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.owner, TEST_MAIN_WINDOW);
        EXPECT_EQ(box.style, (unsigned)BOX_OK);
    }
    EXPECT_FALSE(temp_wav_left());
    // The lower verse has nothing in front of it to shorten its pause.
    prepare_clip(g_live_pair, 0, SIMONOKU);
    EXPECT_NE(g_live_pair.simonoku.data, nullptr);
}

TEST(ClipPreparation, ARecordingWithoutSoundIsStillPrepared)
{
    start("silent");
    PcmFormat mono;
    Bytes silence(22050 * 2, 0);
    ASSERT_TRUE(encode_ogg(std::string(g_app_paths.base_dir) + "\\@test\\tv_005_1.ogg", mono, silence));
    ASSERT_TRUE(encode_ogg(std::string(g_app_paths.base_dir) + "\\@test\\tv_005_2.ogg", mono, silence));
    prepare_clip(g_live_pair, 1, KAMINOKU);
    ASSERT_NE(g_live_pair.kaminoku.data, nullptr);
    // Cut to its first tenth of a second, with the start offset near the end of the recording.
    EXPECT_EQ(g_live_pair.kaminoku.length, 4410);
    EXPECT_GT(g_live_pair.kaminoku.start, g_live_pair.kaminoku.length);
    int32_t lead = g_live_pair.kaminoku_lead;
    prepare_clip(g_live_pair, 1, SIMONOKU);
    ASSERT_NE(g_live_pair.simonoku.data, nullptr);
    EXPECT_EQ(g_live_pair.simonoku.length, 44100 - lead - 2);
    EXPECT_FALSE(temp_wav_left());
}

TEST(ClipPreparation, ALeadMeasuredInAnotherFormatNeverShrinksTheLowerVerseBelowItsRecording)
{
    // An upper verse of 44.1 kHz stereo leaves a lead of more bytes than the pause of a 22.05 kHz
    // mono lower verse holds; the lower verse must still be processed within its own block.
    start("mixed-formats");
    g_settings.kaminoku_fadein = 0.0;
    PcmFormat stereo = {16, 44100, 2};
    std::vector<int32_t> tone = sine(1000, 16000, 44100, 44100), samples;
    for (int i = 0; i < 44100 * 2 / 10 * 3; i++) samples.push_back(0);  // 0.3 s of silence
    for (int32_t v : tone) samples.insert(samples.end(), {v, v});
    ASSERT_TRUE(encode_ogg(std::string(g_app_paths.base_dir) + "\\@test\\tv_005_1.ogg", stereo, pcm16(samples)));
    prepare_clip(g_live_pair, 1, KAMINOKU);
    ASSERT_GT(g_live_pair.kaminoku_lead, 44100);
    int32_t lead = g_live_pair.kaminoku_lead;

    g_working_tables[Pitch][17][1] = 2.0;  // through the resampler, which writes the whole output
    prepare_clip(g_live_pair, 2, SIMONOKU);
    ASSERT_NE(g_live_pair.simonoku.data, nullptr);
    // The length keeps its rule: the start of the last loud frame, less what the pause lacks.
    int32_t last = g_live_pair.simonoku.length + (lead - 44100);
    ASSERT_GT(g_live_pair.simonoku.length, 0);
    Bytes data(g_live_pair.simonoku.data, g_live_pair.simonoku.data + last + 2);
    EXPECT_GE(level(data, (size_t)last / 2), 327);
}

// An adjusted length beyond what a clip may take (a pitch or speed far below zero, typed into a
// table by hand) leaves the buffer absent, as a failed allocation does, on every path through
// the resampler and the time-scaler. Such a pitch once made the resampler write up to a
// gigabyte past the block.
TEST(ClipPreparation, AClipTooLongAfterItsAdjustmentsIsNotPrepared)
{
    struct Case {
        double pitch, speed;
        bool prepared;
        const char* why;
    } cases[] = {
        {-180, 0, false, "the resampler alone: 1.4 GB asked of a 1 GB block"},
        {0, -180, false, "the time-scaler alone"},
        {-180, 180, false, "the middle block of both: 1.4 GB, though the result is short"},
        {-100, -100, false, "both: the result is too long"},
        {-60, 0, true, "a deep pitch that still fits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start("too-long");
        // One second of tone at 22.05 kHz mono: 44100 bytes.
        PcmFormat mono;
        ASSERT_TRUE(encode_ogg(std::string(g_app_paths.base_dir) + "\\@test\\tv_005_1.ogg", mono,
                               pcm16(sine(440, 16000, 22050, 22050))));
        g_working_tables[Pitch][5][0] = c.pitch;
        g_working_tables[Speed][5][0] = c.speed;
        prepare_clip(g_live_pair, 1, KAMINOKU);
        EXPECT_EQ(g_live_pair.kaminoku.data != nullptr, c.prepared);
        EXPECT_TRUE(headless_shown_boxes().empty());
        EXPECT_FALSE(temp_wav_left());
        // The lower verse that follows is prepared as usual.
        prepare_clip(g_live_pair, 0, SIMONOKU);
        EXPECT_NE(g_live_pair.simonoku.data, nullptr);
    }
}

// A lower verse sped up until no frame of it is left: the length follows the rule for a
// recording without a loud frame, pause - lead - one frame, without reading beyond the (empty)
// recording. The search once read a whole frame from a one-byte block, so the length depended
// on whatever lay there: here, a block kept from a loud clip.
TEST(ClipPreparation, ALowerVerseWithNoFrameLeftHasTheLengthOfOneWithoutSound)
{
    for (double pause : {0.0, 0.5}) {
        SCOPED_TRACE(pause);
        start("empty-verse");
        g_settings.ma_simonoku = pause;
        PcmFormat mono;
        std::vector<int32_t> tone;
        for (int i = 0; i < 22050; i++) tone.push_back((int32_t)(16000 * cos(2 * M_PI * 440 * i / 22050)));
        ASSERT_TRUE(encode_ogg(std::string(g_app_paths.base_dir) + "\\@test\\tv_005_2.ogg", mono, pcm16(tone)));
        // Loud from its first frame, and given back for the next clip.
        prepare_clip(g_live_pair, 1, SIMONOKU);
        ASSERT_NE(g_live_pair.simonoku.data, nullptr);
        prepare_clip(g_live_pair, -1, SIMONOKU);
        g_working_tables[Speed][5][1] = 300;
        prepare_clip(g_live_pair, 1, SIMONOKU);
        ASSERT_NE(g_live_pair.simonoku.data, nullptr);
        EXPECT_EQ(g_live_pair.simonoku.length, (int32_t)(pause * 44100) - g_live_pair.kaminoku_lead - 2);
    }
}

// ---- Values typed by hand ---------------------------------------------------------------------
// The adjustment windows take any number typed into their boxes (through atof, so also "inf" and
// "nan"), and the adjustment files may hold the same. Whatever a table holds, preparing a clip
// finishes with a sane buffer or none.

// A prepared pair, as the wave output would play it.
struct PreparedPair {
    bool kaminoku_present, simonoku_present;
    int32_t kaminoku_length, kaminoku_start, simonoku_length, simonoku_start, lead;
    Bytes kaminoku, simonoku;  // the played bytes of each present buffer
};

static PreparedPair prepared_pair()
{
    PreparedPair pair;
    pair.kaminoku_present = g_live_pair.kaminoku.data != nullptr;
    pair.simonoku_present = g_live_pair.simonoku.data != nullptr;
    pair.kaminoku_length = g_live_pair.kaminoku.length;
    pair.kaminoku_start = g_live_pair.kaminoku.start;
    pair.simonoku_length = g_live_pair.simonoku.length;
    pair.simonoku_start = g_live_pair.simonoku.start;
    pair.lead = g_live_pair.kaminoku_lead;
    if (pair.kaminoku_present) pair.kaminoku = played(g_live_pair.kaminoku);
    if (pair.simonoku_present) pair.simonoku = played(g_live_pair.simonoku);
    return pair;
}

// The recordings of the extreme-value tables: the test voice's card 5 (22.05 kHz mono), or card 5
// replaced by a tone of 44.1 kHz stereo, which takes the time-scaler's path for two channels.
enum Recording { VOICE_MONO, TONE_STEREO };

static void start_with(const char* folder, Recording recording)
{
    start(folder);
    if (recording != TONE_STEREO) return;
    // Encoded once, so that every case starts from the same bytes.
    static Bytes ogg;
    if (ogg.empty()) {
        PcmFormat stereo = {16, 44100, 2};
        std::vector<int32_t> samples(44100 / 5 * 2, 0);  // 0.2 s of silence
        for (int32_t v : sine(300, 12000, 44100, 44100 / 2)) samples.insert(samples.end(), {v, v / 2});
        samples.resize(samples.size() + 44100 / 5 * 2, 0);
        std::string path = scratch_path("extreme-stereo.ogg");
        ASSERT_TRUE(encode_ogg(path, stereo, pcm16(samples)));
        ogg = read_bytes(path);
    }
    for (const char* name : {"tv_005_1.ogg", "tv_005_2.ogg"})
        write_bytes(std::string(g_app_paths.base_dir) + "\\@test\\" + name, ogg);
}

// The pair of card 5 (upper verse, then lower verse) with the value in both halves of the
// card's row of the table of one kind.
static PreparedPair prepare_with(AdjustmentKind kind, double value)
{
    g_working_tables[kind][5] = {value, value};
    prepare_pair(1, 1);
    return prepared_pair();
}

enum ExtremeOutcome {
    AS_AT_ZERO,  // exactly the buffers of no adjustment
    SATURATED,   // the buffers of no adjustment, every loud sample at full scale
    SILENT,      // the buffers of no adjustment, every sample 0
    SHORTENED,   // still sounding, but in a fraction of the time
    NOTHING,     // present, with nothing left to hear
    ABSENT,      // not prepared, as when memory runs out
};

static const char* outcome_name(ExtremeOutcome outcome)
{
    static const char* names[] = {"as at 0", "saturated", "silent", "shortened", "nothing to hear", "absent"};
    return names[outcome];
}

// Checks one prepared pair against the pair of no adjustment.
static void expect_outcome(ExtremeOutcome outcome, const PreparedPair& got, const PreparedPair& zero)
{
    bool present = outcome != ABSENT;
    EXPECT_EQ(got.kaminoku_present, present);
    EXPECT_EQ(got.simonoku_present, present);
    if (!present || !got.kaminoku_present || !got.simonoku_present) return;
    bool same_shape = outcome == AS_AT_ZERO || outcome == SATURATED || outcome == SILENT;
    if (same_shape) {
        EXPECT_EQ(got.kaminoku_length, zero.kaminoku_length);
        EXPECT_EQ(got.kaminoku_start, zero.kaminoku_start);
        EXPECT_EQ(got.simonoku_length, zero.simonoku_length);
        EXPECT_EQ(got.simonoku_start, zero.simonoku_start);
        EXPECT_EQ(got.lead, zero.lead);
    }
    const Bytes* verses[2][2] = {{&got.kaminoku, &zero.kaminoku}, {&got.simonoku, &zero.simonoku}};
    for (auto& verse : verses) {
        const Bytes& bytes = *verse[0];
        const Bytes& reference = *verse[1];
        std::vector<int32_t> samples = samples16(bytes), before = samples16(reference);
        size_t loud = 0;
        for (int32_t s : samples) loud += s >= 327 || s <= -327;
        switch (outcome) {
        case AS_AT_ZERO: EXPECT_TRUE(bytes == reference); break;
        case SATURATED: {
            ASSERT_EQ(samples.size(), before.size());
            size_t below_full = 0, wrong = 0;
            for (size_t i = 0; i < samples.size(); i++) {
                int32_t s = samples[i], r = before[i];
                // Louder or at full scale, never turned over, never silenced, never -32768.
                if ((r == 0) != (s == 0) || (r < 0) != (s < 0) || (s < 0 ? -s : s) < (r < 0 ? -r : r) ||
                    s == -32768)
                    wrong++;
                // The lower verse's gain stops short of its last loud frame (one or two samples).
                if ((r >= 327 || r <= -327) && s != 32767 && s != -32767) below_full++;
            }
            EXPECT_EQ(wrong, 0u);
            EXPECT_LE(below_full, 2u);
            break;
        }
        case SILENT:
            EXPECT_EQ(bytes.size(), reference.size());
            EXPECT_EQ(loud, 0u);
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
            break;
        case SHORTENED: {
            size_t loud_before = 0;
            for (int32_t r : before) loud_before += r >= 327 || r <= -327;
            EXPECT_GT(loud, 0u);
            EXPECT_LT(loud, loud_before / 5);
            break;
        }
        case NOTHING:
            EXPECT_EQ(loud, 0u);
            EXPECT_LE(bytes.size(), reference.size());
            break;
        case ABSENT: break;
        }
    }
}

TEST(ClipPreparation, AnyValueInTheTablesGivesASaneClipOrNone)
{
    const double inf = HUGE_VAL, nan = std::nan("");
    struct Case {
        AdjustmentKind kind;
        double value;
        ExtremeOutcome outcome;
        const char* why;
    } cases[] = {
        // Volume: 10^(dB / 20) is infinite, 0 or not a number.
        {Volume, 50, SATURATED, "+50 dB: 316 times"},
        {Volume, 1e300, SATURATED, "an infinite factor clips every sample that is not 0"},
        {Volume, inf, SATURATED, ""},
        {Volume, -1e9, SILENT, "a factor of 0"},
        {Volume, -1e300, SILENT, ""},
        {Volume, -inf, SILENT, ""},
        {Volume, nan, AS_AT_ZERO, "not a number counts as no adjustment; it once silenced the clip"},
        // Pitch: the ratio R = 2^(-pitch / 12) is 0, infinite or not a number.
        {Pitch, 50, SHORTENED, "R = 0.056"},
        {Pitch, 1e300, NOTHING, "R = 0: no frame is left"},
        {Pitch, inf, NOTHING, ""},
        {Pitch, -1e9, ABSENT, "R is infinite"},
        {Pitch, -1e300, ABSENT, ""},
        {Pitch, -inf, ABSENT, ""},
        {Pitch, -61, ABSENT, "more than 32 times the recording"},
        {Pitch, -100, ABSENT, "322 times the recording: 280 MB and seconds of work for 5 s of 44.1 kHz stereo"},
        {Pitch, nan, AS_AT_ZERO, "not a number counts as no adjustment; it once left the clip absent"},
        // Speed: the rate v = 2^(-speed / 12), the same way.
        {Speed, 50, SHORTENED, "v = 0.056"},
        {Speed, 1e300, NOTHING, "v = 0: nothing is written"},
        {Speed, inf, NOTHING, ""},
        {Speed, -1e9, ABSENT, "v is infinite"},
        {Speed, -1e300, ABSENT, ""},
        {Speed, -inf, ABSENT, ""},
        {Speed, -61, ABSENT, "more than 32 times the recording"},
        {Speed, -100, ABSENT, "322 times the recording"},
        {Speed, nan, AS_AT_ZERO, "not a number counts as no adjustment; it once left the clip absent"},
    };
    for (Recording recording : {VOICE_MONO, TONE_STEREO}) {
        start_with("extreme", recording);
        PreparedPair zero = prepare_with(Volume, 0);
        ASSERT_TRUE(zero.kaminoku_present && zero.simonoku_present);
        for (const Case& c : cases) {
            static const char* kinds[] = {"volume", "pitch", "speed"};
            SCOPED_TRACE(testing::Message() << (recording == VOICE_MONO ? "mono: " : "stereo: ") << kinds[c.kind] << " "
                                            << c.value << " (" << outcome_name(c.outcome) << ") " << c.why);
            start_with("extreme", recording);
            expect_outcome(c.outcome, prepare_with(c.kind, c.value), zero);
            EXPECT_TRUE(headless_shown_boxes().empty());
            EXPECT_FALSE(temp_wav_left());
            // Nothing of it stays behind: back at 0 the pair is as it always was.
            expect_outcome(AS_AT_ZERO, prepare_with(c.kind, 0), zero);
        }
    }
}

// The bound on what the adjustments may make of a recording: up to 32 times its length, which a
// pitch or a speed of -60 alone reaches, and in the windows' own range nothing near it.
TEST(ClipPreparation, AdjustmentsMayLengthenARecordingUpTo32Times)
{
    struct Case {
        double pitch, speed;
        bool prepared;
    } cases[] = {
        {-60, 0, true},      {0, -60, true},      {-30, -29, true},  {-60, 1, true},
        {-60.01, 0, false},  {0, -60.01, false},  {-31, -30, false}, {-65, 10, false},
        {-60, -60, false},   // 1024 times: 900 MB and more than a minute of work for 5 s of 44.1 kHz stereo
        {-4, -4, true},      // the ends of the scroll bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", speed " << c.speed);
        start("factor");
        g_working_tables[Pitch][5][0] = c.pitch;
        g_working_tables[Speed][5][0] = c.speed;
        prepare_clip(g_live_pair, 1, KAMINOKU);
        EXPECT_EQ(g_live_pair.kaminoku.data != nullptr, c.prepared);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

// A clip prepared with a value that is not a number hits the cache like any other: "nan" in a
// table once made every press decode and process its clip again.
TEST(ClipPreparation, AValueThatIsNotANumberStillHitsTheCache)
{
    for (AdjustmentKind kind : {Volume, Pitch, Speed}) {
        SCOPED_TRACE(kind);
        start("nan-cache");
        g_working_tables[kind][5][0] = std::nan("");
        prepare_clip(g_live_pair, 1, KAMINOKU);
        ASSERT_NE(g_live_pair.kaminoku.data, nullptr);
        uint8_t* data = g_live_pair.kaminoku.data;
        g_live_pair.device_format = {8, 8000, 2};
        prepare_clip(g_live_pair, 1, KAMINOKU);
        EXPECT_EQ(g_live_pair.kaminoku.data, data);
        EXPECT_EQ(g_live_pair.device_format.sample_rate, 8000);
    }
}
