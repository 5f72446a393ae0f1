// The prelude read the match way (JOKA_REPEAT): upper verse, pause, lower verse, a pause of the
// same length, the lower verse again, then the usual pause and the first card's upper verse. On
// the generated test voice: the shape of the buffer to the frame, the lower verse twice also
// when the voice has no upper verse for the prelude, the bytes unchanged without the setting,
// the cache, failures, and the export.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "reading/export.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "settings/adjustments.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

// A program folder with the test voice active (with or without the prelude's upper verse), all
// cards in play in the order 5, 17, 42, ..., and the setting as given.
void start(const char* folder, bool prelude_upper_verse, bool repeat)
{
    reset_program_state(folder);
    use_test_voice(prelude_upper_verse);
    for (int32_t card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = 1;
    g_in_set_count = CARD_COUNT;
    g_reading_order = {5, 17, 42};
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (card != 5 && card != 17 && card != 42) g_reading_order.push_back(card);
    g_settings.joka_repeat = repeat ? 1 : 0;
}

// The bytes of a buffer as the wave output plays them.
Bytes played(const ClipBuffer& buffer)
{
    EXPECT_NE(buffer.data, nullptr);
    if (!buffer.data) return {};
    int32_t length = buffer.length > 0 ? buffer.length : 0;
    int32_t start = buffer.start >= 0 && buffer.start <= length ? buffer.start : 0;
    return Bytes(buffer.data + start, buffer.data + length);
}

// A buffer's whole state: where it plays from and to, and what it holds there.
struct BufferState {
    bool present;
    int32_t start, length;
    Bytes bytes;
    bool operator==(const BufferState& o) const
    {
        return present == o.present && start == o.start && length == o.length && bytes == o.bytes;
    }
    bool operator!=(const BufferState& o) const { return !(*this == o); }
};
void PrintTo(const BufferState& s, std::ostream* out)
{
    *out << (s.present ? "present" : "absent") << ", start " << s.start << ", length " << s.length << ", "
         << s.bytes.size() << " bytes played";
}
BufferState state_of(const ClipBuffer& buffer)
{
    BufferState state = {buffer.data != nullptr, buffer.start, buffer.length, {}};
    if (state.present) state.bytes = played(buffer);
    return state;
}

// The first step as it plays: the simonoku buffer, then the kaminoku buffer (16-bit mono).
Bytes first_step()
{
    Bytes both = played(g_live_pair.simonoku), kaminoku = played(g_live_pair.kaminoku);
    both.insert(both.end(), kaminoku.begin(), kaminoku.end());
    return both;
}

// Runs of frames at or above `loud` with no quieter stretch of min_gap frames or more inside.
struct Stretch {
    int64_t first, last;  // frame indexes of the first and the last loud frame
};
std::vector<Stretch> runs_of(const Bytes& pcm, int32_t loud, int64_t min_gap = 200)
{
    std::vector<Stretch> runs;
    for (int64_t i = 0; i < (int64_t)pcm.size() / 2; i++) {
        int32_t v = (int16_t)(pcm[2 * i] | pcm[2 * i + 1] << 8);
        if ((v < 0 ? -v : v) < loud) continue;
        if (!runs.empty() && i - runs.back().last < min_gap) runs.back().last = i;
        else runs.push_back({i, i});
    }
    return runs;
}

// The clip a run sounds like.
ClipId clip_of(const Bytes& pcm, const Stretch& run)
{
    return identify_clip(pcm.data() + 2 * run.first, (size_t)(run.last - run.first + 1) * 2);
}

// MA_SIMONOKU in frames of the test voice, as the program counts it (whole frames of the bytes).
int64_t pause_frames(double seconds) { return (int64_t)(seconds * 44100) / 2; }

TEST(PreludeRepeat, TheLowerVerseComesTwiceWithExactlyThePauseBeforeEachFollower)
{
    struct Case {
        double fadein, pause, threshold, fadeout, pitch, speed;
        const char* why;
    } cases[] = {
        {0.1, 1.0, 0.01, 0.1, 0, 0, "the defaults"},
        {0.0, 1.0, 0.01, 0.1, 0, 0, "the upper verse plays from its first byte"},
        // Shorter than the upper verse's fade-in, the pause before it cannot be kept: that step
        // ends as every step does then (its fade-in is played whole).
        {0.1, 0.05, 0.01, 0.1, 0, 0, "a pause shorter than the tenth of a second the repeat fades in over"},
        {0.2, 0.25, 0.01, 0.1, 0, 0, "a pause shorter than the upper verse's leading silence"},
        {0.1, 2.0, 0.05, 0.3, 0, 0, "a higher threshold and a longer fade-out"},
        {0.1, 1.0, 0.01, 0.1, 3, 0, "pitch only"},
        {0.1, 1.0, 0.01, 0.1, 0, -2, "speed only"},
        {0.1, 0.7, 0.01, 0.1, 12, -12, "both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The same step without the setting, then with it.
        std::vector<Stretch> runs;
        Bytes step;
        int64_t usual_pause = 0;
        for (bool repeat : {false, true}) {
            start("shape", true, repeat);
            g_settings.kaminoku_fadein = c.fadein;
            g_settings.ma_simonoku = c.pause;
            g_settings.threshold = c.threshold;
            g_settings.simonoku_fadeout = c.fadeout;
            for (int32_t card : {0, 5}) {
                for (int half = 0; half < 2; half++) {
                    g_working_tables[Pitch][card][half] = c.pitch;
                    g_working_tables[Speed][card][half] = c.speed;
                }
            }
            prepare_pair(0, 1);
            ASSERT_NE(g_live_pair.simonoku.data, nullptr);
            ASSERT_NE(g_live_pair.kaminoku.data, nullptr);
            step = first_step();
            runs = runs_of(step, (int32_t)(32767 * c.threshold));
            ASSERT_EQ(runs.size(), repeat ? 4u : 3u) << "the upper verse, the lower verse (twice), the first card";
            if (!repeat) usual_pause = runs[2].first - runs[1].last;
        }
        // What the upper verse plays before its voice: its fade-in, or its 0.3 s of silence.
        double upper_lead = c.fadein > 0 ? c.fadein : 0.3;
        if (upper_lead < c.pause) {
            EXPECT_EQ(usual_pause, pause_frames(c.pause));
        }
        if (c.pitch == 0) {
            EXPECT_EQ(clip_of(step, runs[0]), (ClipId{0, 1}));
            EXPECT_EQ(clip_of(step, runs[1]), (ClipId{0, 2}));
            EXPECT_EQ(clip_of(step, runs[2]), (ClipId{0, 2}));
            EXPECT_EQ(clip_of(step, runs[3]), (ClipId{5, 1}));
        }
        // From the last loud frame of one to the first loud frame of the next.
        EXPECT_EQ(runs[2].first - runs[1].last, pause_frames(c.pause)) << "between the lower verse and its repeat";
        EXPECT_EQ(runs[3].first - runs[2].last, usual_pause) << "between the repeat and the upper verse";
        // Between the halves of the prelude as without the repeat: the upper verse's 0.25 s of
        // trailing silence, the pause and the lower verse's 0.15 s of leading silence, adjusted.
        double stretch = std::pow(2.0, -c.pitch / 12) * std::pow(2.0, -c.speed / 12);
        EXPECT_NEAR((double)(runs[1].first - runs[0].last) / 22050, (0.25 + c.pause + 0.15) * stretch, 0.02);
        // Both readings of the lower verse sound alike.
        EXPECT_NEAR(runs[2].last - runs[2].first, runs[1].last - runs[1].first, c.pitch == 0 && c.speed == 0 ? 0 : 40);
    }
}

TEST(PreludeRepeat, TheRepeatIsTheLowerVerseSampleForSampleAndWhatPrecedesItIsUnchanged)
{
    for (double volume : {0.0, -6.0}) {
        SCOPED_TRACE(volume);
        start("samples", true, false);
        g_working_tables[Volume][0][1] = volume;
        prepare_pair(0, 1);
        BufferState once = state_of(g_live_pair.simonoku);
        g_settings.joka_repeat = 1;
        prepare_pair(0, 1);
        BufferState twice = state_of(g_live_pair.simonoku);

        std::vector<Stretch> runs = runs_of(twice.bytes, 327);
        ASSERT_EQ(runs.size(), 3u);
        // The same samples at the same volume, the fades having touched only quiet ones.
        Bytes first(twice.bytes.begin() + 2 * runs[1].first, twice.bytes.begin() + 2 * runs[1].last + 2);
        Bytes repeat(twice.bytes.begin() + 2 * runs[2].first, twice.bytes.begin() + 2 * runs[2].last + 2);
        EXPECT_TRUE(first == repeat);
        // Up to the last loud frame of the first lower verse the buffer is the one without the
        // repeat, from the same start.
        EXPECT_EQ(twice.start, once.start);
        size_t prefix = (size_t)(2 * runs[1].last + 2);
        ASSERT_LE(prefix, once.bytes.size());
        EXPECT_TRUE(Bytes(once.bytes.begin(), once.bytes.begin() + prefix) ==
                    Bytes(twice.bytes.begin(), twice.bytes.begin() + prefix));
        // Both end the same way after their last loud frame: the repeat lengthens the buffer by
        // what lies from the last loud frame of the first reading to that of the second.
        ASSERT_EQ(runs_of(once.bytes, 327).size(), 2u);
        EXPECT_EQ((int64_t)(twice.bytes.size() - once.bytes.size()) / 2, runs[2].last - runs[1].last);
    }
}

// Seen: with no upper verse for the prelude (its file is optional) the setting did nothing.
TEST(PreludeRepeat, WithoutThePreludesUpperVerseTheLowerVerseStillComesTwice)
{
    struct Case {
        double pause, pitch;
    } cases[] = {{1.0, 0}, {0.3, 0}, {0.7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pause " << c.pause << ", pitch " << c.pitch);
        int64_t usual_pause = 0;
        for (bool repeat : {false, true}) {
            start("no-upper-verse", false, repeat);
            g_settings.ma_simonoku = c.pause;
            for (int32_t card : {0, 5})
                for (int half = 0; half < 2; half++) g_working_tables[Pitch][card][half] = c.pitch;
            prepare_pair(0, 1);
            Bytes step = first_step();
            std::vector<Stretch> runs = runs_of(step, 327);
            ASSERT_EQ(runs.size(), repeat ? 3u : 2u) << "the lower verse (twice), the first card";
            if (!repeat) {
                usual_pause = runs[1].first - runs[0].last;
                continue;
            }
            if (c.pitch == 0) {
                EXPECT_EQ(clip_of(step, runs[0]), (ClipId{0, 2}));
                EXPECT_EQ(clip_of(step, runs[1]), (ClipId{0, 2}));
                EXPECT_EQ(clip_of(step, runs[2]), (ClipId{5, 1}));
            }
            EXPECT_EQ(runs[1].first - runs[0].last, pause_frames(c.pause)) << "between the lower verse and its repeat";
            EXPECT_EQ(runs[2].first - runs[1].last, usual_pause) << "between the repeat and the upper verse";
            EXPECT_NEAR(runs[1].last - runs[1].first, runs[0].last - runs[0].first, c.pitch == 0 ? 0 : 40);
            EXPECT_TRUE(headless_shown_boxes().empty());
        }
    }
}

TEST(PreludeRepeat, OffTheBuffersAreAsBefore)
{
    struct Case {
        bool upper_verse;
        double pause, pitch;
    } cases[] = {
        {false, 1.0, 0}, {false, 0.3, 2}, {true, 1.0, 0}, {true, 0.5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.upper_verse ? "with" : "without") << " the upper verse, pause "
                                        << c.pause << ", pitch " << c.pitch);
        // The reference: the setting never turned on.
        start("unchanged", c.upper_verse, false);
        g_settings.ma_simonoku = c.pause;
        g_working_tables[Pitch][0][1] = c.pitch;
        prepare_pair(0, 1);
        BufferState kaminoku = state_of(g_live_pair.kaminoku), simonoku = state_of(g_live_pair.simonoku);
        int32_t lead = g_live_pair.kaminoku_lead;

        // Turned on and off again: prepared anew, to the same bytes.
        start("unchanged", c.upper_verse, true);
        g_settings.ma_simonoku = c.pause;
        g_working_tables[Pitch][0][1] = c.pitch;
        prepare_pair(0, 1);
        EXPECT_NE(state_of(g_live_pair.simonoku), simonoku);
        g_settings.joka_repeat = 0;
        prepare_pair(0, 1);
        EXPECT_EQ(state_of(g_live_pair.simonoku), simonoku);
        EXPECT_EQ(state_of(g_live_pair.kaminoku), kaminoku);
        EXPECT_EQ(g_live_pair.kaminoku_lead, lead);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

TEST(PreludeRepeat, TheCacheKnowsTheSettingForThePreludesLowerVerseOnly)
{
    start("cache", true, true);
    prepare_pair(0, 1);
    ASSERT_EQ(runs_of(played(g_live_pair.simonoku), 327).size(), 3u);
    uint8_t* simonoku = g_live_pair.simonoku.data;

    // Asked again: nothing is prepared, not even the device format is set.
    g_live_pair.device_format = {8, 8000, 2};
    prepare_pair(0, 1);
    EXPECT_EQ(g_live_pair.simonoku.data, simonoku);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 8000);

    // Turned off and on: the prelude's lower verse follows at the next preparation.
    for (int repeat : {0, 1, 0}) {
        SCOPED_TRACE(repeat);
        g_settings.joka_repeat = repeat;
        g_live_pair.device_format = {8, 8000, 2};
        prepare_pair(0, 1);
        EXPECT_EQ(g_live_pair.device_format.sample_rate, 22050);
        EXPECT_EQ(runs_of(played(g_live_pair.simonoku), 327).size(), repeat ? 3u : 2u);
    }

    // Any other lower verse, and the upper verses (the prelude's too), do not depend on it.
    prepare_pair(1, 2);
    prepare_clip(g_live_pair, 0, KAMINOKU);
    uint8_t* kaminoku = g_live_pair.kaminoku.data;
    simonoku = g_live_pair.simonoku.data;
    g_settings.joka_repeat = 1;
    g_live_pair.device_format = {8, 8000, 2};
    prepare_clip(g_live_pair, 1, SIMONOKU);
    prepare_clip(g_live_pair, 0, KAMINOKU);
    EXPECT_EQ(g_live_pair.simonoku.data, simonoku);
    EXPECT_EQ(g_live_pair.kaminoku.data, kaminoku);
    EXPECT_EQ(g_live_pair.device_format.sample_rate, 8000);
}

// The program's folder may be one the user cannot write (a program put under Program Files).
// Folders stand where a temporary file would go, so that any write there fails: preparing the
// prelude joined to its upper verse and repeated, and a card's verses, still works and leaves the
// folder as it was.
TEST(PreludeRepeat, NothingIsWrittenIntoTheProgramsFolder)
{
    start("read-only", true, true);
    const std::string base = g_app_paths.base_dir;
    for (const char* name : {"\\hinarekota_temp.wav", "\\hinarekota_temp_2.wav", "\\hinarekota_temp.wa~"})
        ASSERT_TRUE(make_folder((base + name).c_str()));
    std::vector<FolderEntry> before, after;
    ASSERT_TRUE(list_folder(base.c_str(), &before));
    prepare_pair(0, 1);
    EXPECT_EQ(runs_of(played(g_live_pair.simonoku), 327).size(), 3u) << "the upper verse, the lower verse twice";
    EXPECT_NE(g_live_pair.kaminoku.data, nullptr);
    prepare_pair(1, 2);
    EXPECT_NE(g_live_pair.simonoku.data, nullptr);
    EXPECT_NE(g_live_pair.kaminoku.data, nullptr);
    EXPECT_TRUE(headless_shown_boxes().empty());
    ASSERT_TRUE(list_folder(base.c_str(), &after));
    EXPECT_EQ(after.size(), before.size());
}

TEST(PreludeRepeat, AFailedSecondDecodeLeavesNoBufferAndNoFile)
{
    struct Case {
        const char* name;
        const char* lower_verse;  // the prelude's lower verse file: null to delete it
    } cases[] = {
        {"missing", nullptr},
        {"damaged", "not an ogg file at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("second-decode", true, true);
        prepare_pair(0, 1);
        ASSERT_NE(g_live_pair.simonoku.data, nullptr);
        std::string file = std::string(g_app_paths.base_dir) + "\\@test\\tv_000_2.ogg";
        if (c.lower_verse) write_text(file, c.lower_verse);
        else ASSERT_TRUE(delete_file(file.c_str()));
        prepare_clip(g_live_pair, -1, SIMONOKU);

        for (int attempt = 1; attempt <= 2; attempt++) {
            prepare_clip(g_live_pair, 0, SIMONOKU);
            EXPECT_EQ(g_live_pair.simonoku.data, nullptr);
            ASSERT_EQ(headless_shown_boxes().size(), (size_t)attempt);
            EXPECT_EQ(headless_shown_boxes().back().text, "oggファイルの読み込み失敗");
            EXPECT_EQ(headless_shown_boxes().back().caption, "");
            EXPECT_FALSE(temp_wav_left());
            EXPECT_FALSE(temp_wav_left());
        }
        // The other buffer and the next card's lower verse are untouched by it.
        EXPECT_NE(g_live_pair.kaminoku.data, nullptr);
        prepare_clip(g_live_pair, 1, SIMONOKU);
        EXPECT_NE(g_live_pair.simonoku.data, nullptr);
    }
}

// Values typed by hand into the prelude's row: whatever they are, a sane buffer or none, within
// its block (the sanitizer build reads every played byte), and no file left behind.
TEST(PreludeRepeat, AnyValueGivesASaneBufferOrNone)
{
    const double inf = HUGE_VAL;
    struct Case {
        AdjustmentKind kind;
        double value;
        bool present;
    } cases[] = {
        {Pitch, 50, true},   {Pitch, 1e300, true}, {Pitch, -61, false}, {Pitch, -inf, false},
        {Speed, 50, true},   {Speed, inf, true},   {Speed, -61, false}, {Volume, 1e300, true},
        {Volume, -inf, true},
    };
    for (double pause : {1.0, 0.0, -0.5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", value " << c.value << ", pause " << pause);
            start("extreme", true, true);
            g_settings.ma_simonoku = pause;
            g_working_tables[c.kind][0][1] = c.value;
            prepare_pair(0, 1);
            EXPECT_EQ(g_live_pair.simonoku.data != nullptr, c.present);
            if (g_live_pair.simonoku.data) {
                EXPECT_GE(g_live_pair.simonoku.length, 0);
                Bytes bytes = played(g_live_pair.simonoku);
                EXPECT_LE(bytes.size(), (size_t)g_live_pair.simonoku.length);
            }
            EXPECT_TRUE(headless_shown_boxes().empty());
            EXPECT_FALSE(temp_wav_left());
            EXPECT_FALSE(temp_wav_left());
        }
    }
}

// ---- The export ---------------------------------------------------------------------------------

// A 3-card game exported into a fresh folder; returns the output folder.
std::string export_three_cards(bool prelude_upper_verse)
{
    std::string out = reset_program_state("repeat-export") + "\\out";
    EXPECT_TRUE(make_folder(out.c_str()));
    use_test_voice(prelude_upper_verse);
    seed_random(7);
    for (int card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = card <= 3;
    g_in_set_count = 3;
    g_settings.ma_simonoku = 0.5;
    g_settings.joka_repeat = 1;
    g_export_settings = ExportSettings();
    strcpy(g_export_settings.output_folder, out.c_str());
    EXPECT_EQ(export_readings(), 1);
    g_export_settings = ExportSettings();
    return out;
}

// The PCM of an exported file of the first game (after its 44-byte header).
Bytes exported(const std::string& out, int k)
{
    char name[64];
    snprintf(name, sizeof name, "\\HZNK_000\\yomi_%03d.wav", k);
    Bytes file = read_bytes(out + name);
    EXPECT_GT(file.size(), 44u) << name;
    return file.size() > 44 ? Bytes(file.begin() + 44, file.end()) : Bytes();
}

TEST(PreludeRepeat, TheExportsFirstFileReadsThePreludesLowerVerseTwice)
{
    for (bool upper_verse : {true, false}) {
        SCOPED_TRACE(upper_verse ? "with the upper verse" : "without it");
        std::string out = export_three_cards(upper_verse);
        std::vector<LoudSegment> parts = loud_segments(exported(out, 1));
        std::vector<ClipId> expected = {{0, 2}, {0, 2}, {position_to_card(1), 1}};
        if (upper_verse) expected.insert(expected.begin(), ClipId{0, 1});
        ASSERT_EQ(clips_of(parts), expected) << describe(clips_of(parts));
        size_t n = parts.size();
        EXPECT_EQ(parts[n - 1].first_loud - parts[n - 2].last_loud, pause_frames(0.5));
        EXPECT_EQ(parts[n - 2].first_loud - parts[n - 3].last_loud, pause_frames(0.5));
        // The other files are the usual steps.
        for (int k = 2; k <= 3; k++) {
            std::vector<ClipId> clips = clips_of(loud_segments(exported(out, k)));
            ASSERT_GE(clips.size(), 2u);
            EXPECT_EQ(clips[0], (ClipId{position_to_card(k - 1), 2})) << describe(clips);
            EXPECT_EQ(clips[1], (ClipId{position_to_card(k), 1})) << describe(clips);
        }
    }
}

}  // namespace
