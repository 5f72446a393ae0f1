// An export on its worker while the window's thread goes on reading steps from the live pair: the
// worker works from its snapshot with clips of its own, so neither disturbs the other. In the
// program no step starts while an export runs (press_read refuses it); here the export flag stays
// down so that the steps really run beside the worker. The thread sanitizer stage runs this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/worker.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/wave_device.h"
#include "reading/export.h"
#include "reading/sequencer.h"
#include "settings/adjustments.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const int GAMES = 2;
// The live game: every card in an order of the test's own, twelve of them in the set.
const int SET_SIZE = 12;
std::vector<int32_t> live_order()
{
    std::vector<int32_t> order;
    for (int32_t i = 0; i < CARD_COUNT; i++) order.push_back(i * 37 % CARD_COUNT + 1);
    return order;
}
int32_t set_card(int j) { return 2 + 8 * j; }

// The set's cards in the live order: the card at position p is cards[p - 1].
std::vector<int32_t> cards_in_order()
{
    std::vector<int32_t> cards;
    for (int32_t card : live_order())
        for (int j = 0; j < SET_SIZE; j++)
            if (card == set_card(j)) cards.push_back(card);
    return cards;
}

// The loudest sample of 16-bit PCM, as a fraction of full scale.
double peak(const std::vector<uint8_t>& pcm)
{
    int32_t loudest = 0;
    for (int32_t sample : samples16(pcm)) loudest = std::max(loudest, sample < 0 ? -sample : sample);
    return loudest / 32768.0;
}

// The worker begins file n only once the window's thread has begun n steps, so that the steps
// and the files interleave however fast either side is: the test raises the worker's hold as it
// begins each step. The hold is read relaxed, pacing the two threads without ordering their
// memory, so that the thread sanitizer still sees every access of one thread to what the other
// touches.
std::string file_in(const std::string& out, int game, int k)
{
    char name[40];
    snprintf(name, sizeof name, "\\HZNK_%03d\\yomi_%03d.wav", game, k);
    return out + name;
}

}  // namespace

TEST(ExportBesideReading, TheStepsReadTheLiveGameAndTheFilesAreThoseOfAnExportAlone)
{
    std::string dir = reset_program_state("export-beside");
    use_three_card_game();
    g_reading_order = live_order();
    for (int32_t card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = 0;
    for (int j = 0; j < SET_SIZE; j++) g_in_set_flags[set_card(j)] = 1;
    g_in_set_count = SET_SIZE;
    g_settings.button_to_read = 0;  // a press plays at once
    std::string alone = dir + "\\alone", beside = dir + "\\beside";
    ASSERT_TRUE(make_folder(alone.c_str()));
    ASSERT_TRUE(make_folder(beside.c_str()));
    g_export_settings = ExportSettings();
    g_export_settings.games = GAMES;
    strcpy(g_export_settings.output_folder, alone.c_str());
    const ExportSnapshot snapshot = take_export_snapshot();

    // The export alone, then its order on disk: that of its last game.
    seed_random(31);
    Worker first;
    ASSERT_EQ(run_export(snapshot, &first).result, 1);
    std::string order_alone = read_text(g_app_paths.order_path);

    // The same export on its worker, drawing the same shuffles.
    seed_random(31);
    ExportSnapshot second = snapshot;
    strcpy(second.export_settings.output_folder, beside.c_str());
    Worker paced;
    paced.hold_after.store(0, std::memory_order_relaxed);
    std::atomic<bool> done{false};
    ExportOutcome outcome;
    std::thread worker([&] {
        outcome = run_export(second, &paced);
        done.store(true, std::memory_order_relaxed);
    });

    // Meanwhile the reading's volume changes, which the live clips take and the export's do not.
    for (auto& row : g_working_tables[Volume]) row = {-6.0, -6.0};
    const std::vector<int32_t> cards = cards_in_order();
    int steps = 0;
    while (!done.load(std::memory_order_relaxed) || steps < GAMES * SET_SIZE) {
        // At the end of the game the reading starts it again, as a move to its start does.
        if (g_reading_position == SET_SIZE) g_reading_position = 0;
        int32_t position = g_reading_position;
        std::string where = "step " + std::to_string(++steps) + " from position " + std::to_string(position);
        size_t before = headless_wave_writes().size();
        paced.hold_after.store(steps, std::memory_order_relaxed);
        press_read();
        std::vector<ClipId> played;
        for (size_t i = before; i < headless_wave_writes().size(); i++) {
            const std::vector<uint8_t>& bytes = headless_wave_writes()[i].bytes;
            played.push_back(identify_clip(bytes.data(), bytes.size()));
            // Half of full scale in the recordings (a little more after their encoding), 6 dB down
            // in the reading: about a quarter.
            EXPECT_NEAR(peak(bytes), 0.25, 0.05) << where;
        }
        std::vector<ClipId> expected = {{position == 0 ? 0 : cards[size_t(position - 1)], 2},
                                        {cards[size_t(position)], 1}};
        EXPECT_EQ(describe(played), describe(expected)) << where;
        play_wave_to_end();
        EXPECT_EQ(g_reading_position, position + 1) << where;
        if (::testing::Test::HasFailure()) break;
    }
    paced.hold_after.store(INT64_MAX, std::memory_order_relaxed);
    worker.join();

    EXPECT_EQ(outcome.result, 1);
    EXPECT_FALSE(outcome.decode_failed);
    EXPECT_EQ(read_text(g_app_paths.order_path), order_alone);
    for (int game = 0; game < GAMES; game++) {
        for (int k = 1; k <= SET_SIZE + 1; k++) {
            std::string name = file_in("", game, k);
            bool written = k <= SET_SIZE;
            EXPECT_EQ(file_exists(file_in(alone, game, k)), written) << name;
            EXPECT_EQ(file_exists(file_in(beside, game, k)), written) << name;
            if (written) {
                EXPECT_TRUE(read_bytes(file_in(beside, game, k)) == read_bytes(file_in(alone, game, k))) << name;
            }
        }
    }

    // Back on the window's thread, the reading takes the order the export left.
    finish_export(outcome);
    EXPECT_EQ(g_reading_order, read_order_file());
    EXPECT_EQ(g_reading_position, 0);
}
