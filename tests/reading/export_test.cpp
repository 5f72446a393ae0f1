// The WAV export: whole shuffled games of the generated test voice written into numbered files,
// checked by the tones heard in each file and the silences between them; the progress title,
// a stop between files, and the failures that end an export.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/user_file.h"
#include "base/worker.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/window.h"
#include "platform/window_handle.h"
#include "reading/export.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/restart_reading.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle EXPORT_DIALOG = (WindowHandle)0x110;

// Frames of the test voice's rate in a number of milliseconds.
int64_t frames_of_ms(int64_t ms) { return ms * TEST_VOICE_RATE / 1000; }

// How the test voice's clips come out of preparation with the default settings, in frames: a
// lower verse starts 0.1 s before its first loud frame, an upper verse ends 0.1 s after its last
// (the frame counts after a last loud frame exclude that frame).
const int64_t SIMONOKU_LEAD = frames_of_ms(100);
const int64_t KAMINOKU_TAIL = frames_of_ms(100) - 1;
const int64_t PAUSE = frames_of_ms(1000);  // MA_SIMONOKU, between loud frames
// From the last loud frame of an upper verse to the first of the lower verse 2 s later.
const int64_t FINAL_GAP = KAMINOKU_TAIL + 1 + frames_of_ms(2000) + SIMONOKU_LEAD;

// The progress titles the export dialog was given, in order.
std::vector<std::string> titles()
{
    std::vector<std::string> shown;
    for (const std::string& title : headless_window_texts(EXPORT_DIALOG)) shown.push_back(u8(title));
    return shown;
}

class Export : public ::testing::Test {
protected:
    std::string out;

    void SetUp() override
    {
        std::string dir = reset_program_state("export");
        use_test_voice();
        seed_random(2024);
        out = dir + "\\out";
        ASSERT_TRUE(make_folder(out.c_str()));
        g_export_settings = ExportSettings();
        strcpy(g_export_settings.output_folder, out.c_str());
        g_export_dialog = EXPORT_DIALOG;
    }

    void TearDown() override
    {
        g_export_settings = ExportSettings();
        g_export_dialog = nullptr;
    }

    // Makes cards 1..n the active set.
    static void use_cards(int n)
    {
        for (int card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = card <= n;
        g_in_set_count = n;
    }

    // Runs the export and checks what every return must leave behind: once a game was shuffled,
    // the reading's own clips of the old order are gone, and any clip it holds is of the first
    // step of the new game.
    static int run_export(bool game_begun = true)
    {
        int result = export_readings();
        EXPECT_FALSE(reading_hold(HOLD_EXPORT));
        if (game_begun) {
            EXPECT_EQ(g_reading_position, 0);
            if (g_live_pair.kaminoku.data)
                EXPECT_EQ(g_live_pair.caches[KAMINOKU - 1].request.path, clip_request(1, KAMINOKU).path);
            if (g_live_pair.simonoku.data)
                EXPECT_EQ(g_live_pair.caches[SIMONOKU - 1].request.path, clip_request(0, SIMONOKU).path);
        }
        return result;
    }

    std::string game_folder(int game) const
    {
        char name[16];
        snprintf(name, sizeof name, "HZNK_%03d", game);
        return out + "\\" + name;
    }
    std::string file_path(int game, int k) const
    {
        char name[32];
        snprintf(name, sizeof name, "\\yomi_%03d.wav", k);
        return game_folder(game) + name;
    }
    // The names in a folder, in no particular order.
    static std::vector<std::string> entries_of(const std::string& folder)
    {
        std::vector<FolderEntry> entries;
        EXPECT_TRUE(list_folder(folder.c_str(), &entries)) << folder;
        std::vector<std::string> names;
        for (const FolderEntry& e : entries) names.push_back(e.name);
        return names;
    }
};

// The PCM of an exported file, after checking its header: 16-bit mono at the voice's rate, and
// both sizes patched to what the file holds.
Bytes exported_pcm(const std::string& path)
{
    Bytes file = read_bytes(path);
    if (file.size() < 44) {
        ADD_FAILURE() << path << ": " << file.size() << " bytes";
        return {};
    }
    auto u32 = [&](size_t at) { return uint32_t(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24); };
    auto u16 = [&](size_t at) { return uint32_t(file[at] | file[at + 1] << 8); };
    EXPECT_EQ(text_of(Bytes(file.begin(), file.begin() + 4)), "RIFF") << path;
    EXPECT_EQ(u32(4), file.size() - 8) << path;
    EXPECT_EQ(u16(22), 1u) << path << ": channels";
    EXPECT_EQ(u32(24), uint32_t(TEST_VOICE_RATE)) << path << ": rate";
    EXPECT_EQ(u16(34), 16u) << path << ": bits";
    EXPECT_EQ(u32(40), file.size() - 44) << path;
    return Bytes(file.begin() + 44, file.end());
}

// The clips of one step: the lower verse of the card at position k - 1, the upper verse of the
// card at position k (the order is the one the export left: that of its last game).
std::vector<ClipId> step(int k) { return {{position_to_card(k - 1), 2}, {position_to_card(k), 1}}; }

std::vector<ClipId> operator+(std::vector<ClipId> a, const std::vector<ClipId>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Frames from the last loud frame of a file to its end, that frame excluded.
int64_t trailing_frames(const Bytes& pcm, const std::vector<LoudSegment>& segments)
{
    return int64_t(pcm.size() / 2) - 1 - segments.back().last_loud;
}

// ---- Whole games ------------------------------------------------------------------------------

TEST_F(Export, ThreeCardsMakeOneFilePerStepAndTheLastLowerVerseAtTheEnd)
{
    use_cards(3);
    ASSERT_EQ(run_export(), 1);

    EXPECT_EQ(entries_of(out), std::vector<std::string>{"HZNK_000"});
    EXPECT_EQ(entries_of(game_folder(0)).size(), 3u);
    const int64_t lead = frames_of_ms(300) + SIMONOKU_LEAD, tail = KAMINOKU_TAIL + frames_of_ms(300);
    for (int k = 1; k <= 3; k++) {
        SCOPED_TRACE("file " + std::to_string(k));
        Bytes pcm = exported_pcm(file_path(0, k));
        std::vector<LoudSegment> segments = loud_segments(pcm);
        std::vector<ClipId> expected = step(k);
        if (k == 3) expected.push_back({position_to_card(3), 2});
        ASSERT_EQ(clips_of(segments), expected) << describe(clips_of(segments));

        EXPECT_EQ(segments[0].first_loud, lead);
        EXPECT_EQ(segments[1].first_loud - segments[0].last_loud, PAUSE);
        if (k < 3) {
            EXPECT_EQ(trailing_frames(pcm, segments), tail);
        } else {
            EXPECT_EQ(segments[2].first_loud - segments[1].last_loud, FINAL_GAP);
            // Its upper verse released, the last lower verse keeps the whole pause after it.
            EXPECT_EQ(trailing_frames(pcm, segments), PAUSE - 1 + frames_of_ms(300));
        }
    }
    EXPECT_EQ(titles(), (std::vector<std::string>{u8("出力中...1/3"), u8("出力中...2/3"), u8("出力中...3/3")}));
    // The game's shuffle is the saved order, at its start.
    EXPECT_EQ(read_text(g_app_paths.position_path), "000");
    EXPECT_EQ(g_reading_position, 0);
}

// Seen: in random reading the export left yominum.txt at the old game's position while the order
// on disk was the last exported game's, so the next start resumed there in the new order.
TEST_F(Export, InRandomReadingTheOrderLeftBehindStartsAtItsBeginningOnDiskToo)
{
    use_cards(3);
    HeadlessMenuItem random_item, settings;
    random_item.command = COMMAND_RANDOM_READ;
    random_item.checked = true;
    settings.popup = {random_item};
    headless_menu() = {settings};
    write_text(g_app_paths.position_path, "002");
    ASSERT_EQ(run_export(), 1);
    EXPECT_EQ(read_text(g_app_paths.position_path), "000");
}

TEST_F(Export, AllHundredCardsMake99FilesTheLastHoldingTwoStepsAndTheLastLowerVerse)
{
    use_cards(100);
    ASSERT_EQ(run_export(), 1);

    EXPECT_EQ(entries_of(game_folder(0)).size(), 99u);
    for (int k = 1; k <= 98; k++) {
        std::vector<ClipId> clips = clips_of(loud_segments(exported_pcm(file_path(0, k))));
        EXPECT_EQ(clips, step(k)) << "file " << k << ": " << describe(clips);
    }
    Bytes pcm = exported_pcm(file_path(0, 99));
    std::vector<LoudSegment> segments = loud_segments(pcm);
    std::vector<ClipId> expected = step(99) + step(100) + std::vector<ClipId>{{position_to_card(100), 2}};
    ASSERT_EQ(clips_of(segments), expected) << describe(clips_of(segments));
    EXPECT_EQ(segments[2].first_loud - segments[1].last_loud, FINAL_GAP);
    EXPECT_EQ(segments[3].first_loud - segments[2].last_loud, PAUSE);
    EXPECT_EQ(segments[4].first_loud - segments[3].last_loud, FINAL_GAP);
    EXPECT_EQ(trailing_frames(pcm, segments), PAUSE - 1 + frames_of_ms(300));
    EXPECT_EQ(titles().size(), 99u);
    EXPECT_EQ(titles().back(), u8("出力中...99/99"));
}

TEST_F(Export, EachGameIsAFreshShuffleAndTheProgressCountsOverAllGames)
{
    use_cards(10);
    g_export_settings.games = 2;
    ASSERT_EQ(run_export(), 1);

    EXPECT_EQ(entries_of(out).size(), 2u);
    std::vector<int> upper_verses[2];
    for (int game = 0; game < 2; game++) {
        EXPECT_EQ(entries_of(game_folder(game)).size(), 10u);
        for (int k = 1; k <= 10; k++) {
            std::vector<ClipId> clips = clips_of(loud_segments(exported_pcm(file_path(game, k))));
            ASSERT_GE(clips.size(), 2u) << "game " << game << " file " << k;
            upper_verses[game].push_back(clips[1].card);
        }
    }
    EXPECT_NE(upper_verses[0], upper_verses[1]);
    // The saved order is the last game's.
    for (int k = 1; k <= 10; k++) EXPECT_EQ(upper_verses[1][size_t(k - 1)], position_to_card(k)) << k;
    const std::vector<std::string> shown = titles();
    ASSERT_EQ(shown.size(), 20u);
    for (int i = 0; i < 20; i++) EXPECT_EQ(shown[size_t(i)], u8("出力中...") + std::to_string(i + 1) + "/20");
}

TEST_F(Export, PausesBeforeAndAfterEachFile)
{
    struct Case {
        int32_t before, after;  // milliseconds
    };
    const Case cases[] = {
        {300, 300},
        {0, 0},  // the file starts and ends with the clips' own edges
        {0, 1000},
        {45, 0},
    };
    use_cards(2);
    for (const Case& c : cases) {
        SCOPED_TRACE("before " + std::to_string(c.before) + " after " + std::to_string(c.after));
        g_export_settings.pause_before = c.before;
        g_export_settings.pause_after = c.after;
        ASSERT_EQ(run_export(), 1);
        Bytes pcm = exported_pcm(file_path(0, 1));
        std::vector<LoudSegment> segments = loud_segments(pcm);
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_EQ(segments[0].first_loud, frames_of_ms(c.before) + SIMONOKU_LEAD);
        EXPECT_EQ(trailing_frames(pcm, segments), KAMINOKU_TAIL + frames_of_ms(c.after));
    }
}

TEST_F(Export, AnEmptySetMakesTheFoldersAndNoFile)
{
    use_cards(0);
    g_export_settings.games = 2;
    EXPECT_EQ(run_export(), 1);
    EXPECT_EQ(entries_of(game_folder(0)).size(), 0u);
    EXPECT_EQ(entries_of(game_folder(1)).size(), 0u);
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(headless_window_text(EXPORT_DIALOG), "");
}

// ---- Stop and failures --------------------------------------------------------------------------

TEST_F(Export, AStopDuringAFileKeepsThatFileAndWritesNoMore)
{
    use_cards(10);
    // The export on a worker of its own, held at the start of file 5 while the stop is asked.
    Worker worker;
    worker.hold_after = 4;
    ExportOutcome outcome;
    std::thread run([&] { outcome = ::run_export(take_export_snapshot(), &worker); });
    for (int i = 0; i < 6000 && worker.count < 5; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(worker.count, 5);
    worker.cancel = true;
    worker.hold_after = INT64_MAX;
    run.join();
    finish_export(outcome);

    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(worker.count, 5);
    EXPECT_EQ(worker.total, 10);
    // From the worker the title is asked of the window's thread, which shows the file begun last.
    show_export_progress(EXPORT_DIALOG, &worker);
    EXPECT_EQ(u8(headless_window_text(EXPORT_DIALOG)), u8("出力中...5/10"));
    EXPECT_EQ(entries_of(game_folder(0)).size(), 5u);
    std::vector<ClipId> clips = clips_of(loud_segments(exported_pcm(file_path(0, 5))));
    EXPECT_EQ(clips, step(5)) << describe(clips);
    EXPECT_FALSE(file_exists(file_path(0, 6)));
}

TEST_F(Export, FailsBeforeAnyFolderWhenThePreludeCannotBeDecodedOrTheFolderNameOrThePausesAreTooLong)
{
    struct Case {
        const char* name;
        bool remove_prelude;
        size_t output_length;  // 0: the scratch output folder
        int32_t pause_after = 300;
    };
    const Case cases[] = {
        {"no prelude lower verse", true, 0},
        {"game folder path past 260 bytes", false, PATH_SIZE - 5},
        // About 95 GB of silence at the test voice's 44100 bytes a second: no WAV file holds it.
        {"pauses longer than a WAV file can hold", false, 0, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string voice = std::string(g_app_paths.base_dir) + "\\@test";
        if (c.remove_prelude) {
            ASSERT_TRUE(delete_file((voice + "\\tv_000_2.ogg").c_str()));
        }
        if (c.output_length) {
            std::string folder = out + "\\" + std::string(c.output_length - out.size() - 1, 'a');
            strcpy(g_export_settings.output_folder, folder.c_str());
        }
        g_export_settings.pause_after = c.pause_after;
        // A game half-way: card 6 of a saved order is the one read last.
        use_cards(10);
        ASSERT_TRUE(write_user_file(g_app_paths.order_path, shuffled_order_file()));
        load_order();
        std::vector<int32_t> order = g_reading_order;
        const std::string order_file = read_text(g_app_paths.order_path);
        g_reading_position = 6;
        write_text(g_app_paths.position_path, "006");
        EXPECT_EQ(run_export(false), 0);
        EXPECT_TRUE(entries_of(out).empty());
        EXPECT_TRUE(titles().empty());
        EXPECT_FALSE(temp_wav_left());
        // Seen: the game being read went back to its start although no game was written.
        EXPECT_EQ(g_reading_order, order);
        EXPECT_EQ(g_reading_position, 6);
        EXPECT_EQ(read_text(g_app_paths.position_path), "006");
        EXPECT_EQ(read_text(g_app_paths.order_path), order_file) << "no game was shuffled";
    }
}

// Seen: at a first start in a folder where yomilist.txt cannot be written, an export read every
// file's cards from the empty order on disk (the prelude over and over), and the reading was left
// with that empty order.
TEST_F(Export, WhereTheOrderCannotBeWrittenEachGameReadsItsOwnShuffleAndTheReadingKeepsTheLast)
{
    // The order's file lies in a folder that does not exist: it can be neither written nor read.
    std::string unwritable = std::string(g_app_paths.base_dir) + "\\missing\\yomilist.txt";
    strcpy(g_app_paths.order_path, unwritable.c_str());
    use_cards(3);
    g_export_settings.games = 2;
    ASSERT_EQ(run_export(), 1);

    ASSERT_EQ(g_reading_order.size(), size_t(CARD_COUNT)) << "the last game's shuffle, kept in memory";
    EXPECT_EQ(g_reading_position, 0);
    for (int game = 0; game < 2; game++) {
        for (int k = 1; k <= 3; k++) {
            std::vector<ClipId> clips = clips_of(loud_segments(exported_pcm(file_path(game, k))));
            SCOPED_TRACE("game " + std::to_string(game) + " file " + std::to_string(k) + ": " + describe(clips));
            ASSERT_GE(clips.size(), 2u);
            // Every upper verse is a card of the set, never the prelude.
            EXPECT_GE(clips[1].card, 1);
            EXPECT_LE(clips[1].card, 3);
            if (game == 1) {
                EXPECT_EQ(std::vector<ClipId>(clips.begin(), clips.begin() + 2), step(k));
            }
        }
    }
    // Told once for the whole export.
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8(ORDER_NOT_SAVED));
}

TEST_F(Export, AFileThatCannotBeCreatedEndsTheExportAndExistingFilesAreOverwritten)
{
    use_cards(3);
    ASSERT_TRUE(make_folder(game_folder(0).c_str()));
    write_bytes(file_path(0, 1), Bytes(300000, 0x55));
    ASSERT_TRUE(make_folder(file_path(0, 2).c_str()));

    EXPECT_EQ(run_export(), 0);
    std::vector<ClipId> clips = clips_of(loud_segments(exported_pcm(file_path(0, 1))));
    EXPECT_EQ(clips, step(1)) << describe(clips);
    std::vector<FolderEntry> in_the_way;
    EXPECT_TRUE(list_folder(file_path(0, 2).c_str(), &in_the_way));
    EXPECT_FALSE(file_exists(file_path(0, 3)));
    EXPECT_EQ(titles().size(), 2u);
}

TEST_F(Export, AClipThatCannotBePreparedEndsTheExportAndLeavesNoBrokenFile)
{
    use_cards(3);
    std::string voice = std::string(g_app_paths.base_dir) + "\\@test";
    ASSERT_TRUE(delete_file((voice + "\\tv_002_1.ogg").c_str()));

    EXPECT_EQ(run_export(), 0);
    int failed = card_to_position(2) + 1;  // the file whose upper verse is card 2
    for (int k = 1; k < failed; k++) EXPECT_EQ(clips_of(loud_segments(exported_pcm(file_path(0, k)))), step(k)) << k;
    EXPECT_EQ(entries_of(game_folder(0)).size(), size_t(failed - 1));
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("oggファイルの読み込み失敗"));
}

// ---- The playable range of a buffer -----------------------------------------------------------

TEST(ExportClipRange, WritesFromTheStartOffsetOrFromTheFirstByteWhenTheStartLiesBeyond)
{
    struct Case {
        int32_t start, length;
        int first, end;  // bytes expected: [first, end)
    };
    const Case cases[] = {
        {2, 8, 2, 8},
        {0, 10, 0, 10},
        {8, 3, 0, 3},  // a clip without a loud frame: start beyond the length
        {5, 5, 5, 5},  // nothing playable: nothing written, and no failure
        {0, 0, 0, 0},
        {0, -2, 0, 0},  // a lower verse with no frame left and no pause: nothing
        {3, -2, 0, 0},
    };
    reset_program_state("clip-range");
    std::string path = scratch_path("range.bin");
    for (ClipHalf half : {KAMINOKU, SIMONOKU}) {
        ClipBuffer& buffer = half == KAMINOKU ? g_live_pair.kaminoku : g_live_pair.simonoku;
        ClipBuffer& other = half == KAMINOKU ? g_live_pair.simonoku : g_live_pair.kaminoku;
        for (const Case& c : cases) {
            SCOPED_TRACE("half " + std::to_string(half) + " start " + std::to_string(c.start) + " length " +
                         std::to_string(c.length));
            free_clip_buffers(g_live_pair);
            buffer.data = (uint8_t*)malloc(10);
            other.data = (uint8_t*)malloc(10);
            for (int i = 0; i < 10; i++) {
                buffer.data[i] = uint8_t(half * 100 + i);
                other.data[i] = 0xEE;
            }
            buffer.start = c.start;
            buffer.length = c.length;
            FILE* file = open_file(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            EXPECT_TRUE(write_clip_range(file, buffer));
            fclose(file);
            Bytes expected;
            for (int i = c.first; i < c.end; i++) expected.push_back(uint8_t(half * 100 + i));
            EXPECT_EQ(read_bytes(path), expected);
        }
    }
    free_clip_buffers(g_live_pair);
    FILE* file = open_file(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(write_clip_range(file, g_live_pair.simonoku)) << "absent buffer";
    fclose(file);
    reset_clip_pair(g_live_pair);
}

}  // namespace
