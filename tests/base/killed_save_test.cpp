// Saves killed at random instants: a process rewrites config.txt, yomilist.txt, yominum.txt and
// an adjustment file over and over through the program's own save operations, and is killed with
// SIGKILL at instants drawn from a seeded generator. After every kill each file holds one of its
// two contents byte for byte, and the next save succeeds over whatever the kill left behind.
// POSIX only (fork and SIGKILL); the Windows build of the suite leaves it out.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_set_file.h"
#include "cards/card_sets.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "reading/restart_reading.h"
#include "settings/adjustments.h"
#include "settings/config_file.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "voices/voices.h"

namespace {

enum { FILES = 4, KILLS = 200 };

// One of the two states the saving process goes back and forth between.
struct SavedState {
    std::vector<Fudaset> sets;
    int32_t default_set;
    uint32_t order_seed;       // the shuffle's seed, so that the order is the same every time
    int32_t position;          // 0 for one state: the order save also writes position 0
    AdjustmentTable pitch;
    std::vector<int32_t> order;              // the order the shuffle gives, once known
    std::array<std::string, FILES> files;    // the bytes its saves leave, once known
};

// The four files, in the order of SavedState::files.
std::array<std::string, FILES> saved_paths(const std::string& voice_folder)
{
    return {g_app_paths.config_path, g_app_paths.order_path, g_app_paths.position_path, voice_folder + "\\pitch.txt"};
}

// Saves the state through the program's save operations; false when any of them failed.
bool save_state(const SavedState& state)
{
    g_fudaset_list = state.sets;
    g_settings.default_fudaset_index = state.default_set;
    size_t boxes = headless_shown_boxes().size();
    save_card_sets();
    bool ok = headless_shown_boxes().size() == boxes;
    seed_random(state.order_seed);
    // The order is read back from the file, so a failed write shows as the other state's order.
    ok = restart_reading() == 1 && ok;
    ok = (state.order.empty() || g_reading_order == state.order) && ok;
    ok = save_position(state.position) == 1 && ok;
    ok = save_adjustments("pitch.txt", state.pitch, 0.0) && ok;
    return ok;
}

// Starts a process that saves the states in turn without end, kills it after the delay and
// returns its wait status. Nothing here may return early: the process must never outlive it.
int save_and_kill(const SavedState* states, std::chrono::microseconds delay)
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
#ifdef __linux__
        // A test program that dies must not leave a process rewriting files behind it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        close(ready[0]);
        bool told = write(ready[1], "r", 1) == 1;
        close(ready[1]);
        // _exit: the test program's own exit handlers (the scratch folder's removal) stay out.
        for (int round = 1; told; round++)
            if (!save_state(states[round % 2])) _exit(3);
        _exit(4);
    }
    close(ready[1]);
    if (child < 0) {
        close(ready[0]);
        return -1;
    }
    // The delay counts from the moment the process runs, not from its creation.
    char byte;
    ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    if (got == 1) std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = -1;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// True when every file holds one of the two states' bytes; a failure names each one that does not.
bool files_whole(const std::array<std::string, FILES>& paths, const SavedState* states)
{
    bool whole = true;
    for (size_t i = 0; i < FILES; i++) {
        if (!path_exists(paths[i].c_str())) {
            ADD_FAILURE() << u8(paths[i]) << " is missing";
            whole = false;
            continue;
        }
        std::string bytes = read_text(paths[i]);
        if (bytes != states[0].files[i] && bytes != states[1].files[i]) {
            ADD_FAILURE() << u8(paths[i]) << " is torn: " << shown(bytes);
            whole = false;
        }
    }
    return whole;
}

// A fresh folder for the program's files: in memory when the system has such a folder, since a
// flush to the disk costs milliseconds a save and a kill cannot lose written data that was not
// flushed; otherwise the scratch folder given.
std::string folder_for_saves(const std::string& scratch)
{
    char in_memory[] = "/dev/shm/hinarekota-saves-XXXXXX";
    return mkdtemp(in_memory) ? std::string(in_memory) : scratch;
}

// Sets up the program in the folder, takes each state's bytes, then kills the saving process
// KILLS times and checks the files after each kill.
void kill_saves(const std::string& dir)
{
    ASSERT_TRUE(build_app_paths((dir + "\\hinarekota.exe").c_str()));
    g_yomite_names = {"読手"};
    g_current_yomite = 0;
    std::string voice_folder = dir + "\\@読手";
    ASSERT_TRUE(make_folder(voice_folder.c_str()));
    write_text(g_app_paths.config_path, "THRESHOLD = 0.02\r\nDEFAULT_YOMITE = 読手\r\n");
    const std::array<std::string, FILES> paths = saved_paths(voice_folder);

    SavedState states[2];
    states[0].sets = {{"一字決まり", "む,す,め,ふ,さ,ほ,せ", true}};
    states[0].default_set = 0;
    states[0].order_seed = 11;
    states[0].position = 0;
    states[0].pitch.assign(ADJUSTMENT_ROWS, {0.0, 0.0});
    states[0].pitch[7][1] = 1.5;
    states[1].sets = {{"一字決まり", "む,す,め,ふ,さ,ほ,せ", true}, {"ソ表_練習", "あき,いに:うか", false}};
    states[1].default_set = 1;
    states[1].order_seed = 22;
    states[1].position = 37;
    // Longer than the other state's file, so that a tail left over would show.
    states[1].pitch.assign(ADJUSTMENT_ROWS, {-2.25, 0.0});

    // Each state's bytes, from a save of it; the time a pair of saves takes sets the range of
    // the instants, so that they fall anywhere in the saving process's cycle on this machine.
    auto start = std::chrono::steady_clock::now();
    for (SavedState& state : states) {
        ASSERT_TRUE(save_state(state));
        state.order = g_reading_order;
        ASSERT_EQ(state.order.size(), 100u);
        for (size_t i = 0; i < FILES; i++) state.files[i] = read_text(paths[i]);
    }
    auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    for (size_t i = 0; i < FILES; i++) ASSERT_NE(states[0].files[i], states[1].files[i]) << u8(paths[i]);
    ASSERT_NE(states[0].order, states[1].order);

    std::mt19937 instants(20240611);
    int stale_files = 0;
    for (int kill_count = 1; kill_count <= KILLS; kill_count++) {
        SCOPED_TRACE("kill " + std::to_string(kill_count));
        auto delay = std::chrono::microseconds(instants() % (uint32_t(cycle.count()) + 1));
        int status = save_and_kill(states, delay);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving process ended by itself (status " << status << "): a save failed";
        ASSERT_TRUE(files_whole(paths, states));

        // The next save, over the new files the kill may have left.
        for (const std::string& path : paths)
            if (path_exists(user_file_temporary_path(path.c_str()).c_str())) stale_files++;
        const SavedState& next = states[kill_count % 2];
        ASSERT_TRUE(save_state(next));
        for (size_t i = 0; i < FILES; i++) {
            EXPECT_EQ(read_text(paths[i]), next.files[i]) << u8(paths[i]);
            EXPECT_FALSE(path_exists(user_file_temporary_path(paths[i].c_str()).c_str())) << u8(paths[i]);
        }
    }
    // How often a kill fell inside a save, for the test's report (it depends on the machine).
    ::testing::Test::RecordProperty("stale_new_files", stale_files);
}

TEST(KilledSave, EveryFileStaysWholeAndTheNextSaveSucceeds)
{
    std::string scratch = reset_program_state("killed_save");
    std::string dir = folder_for_saves(scratch);
    kill_saves(dir);
    reset_voices();
    if (dir != scratch) std::filesystem::remove_all(dir);
}

}  // namespace

#endif  // _WIN32
