// Puts the program's module state back to its start-up values, for tests of the core.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_handle.h"
#include "support/test_voice.h"

// The main window the headless layer pretends to have.
extern const WindowHandle TEST_MAIN_WINDOW;

// Resets the headless platform, the settings, the card sets, the active-set flags, the reading
// order and position, the voices, the clip buffers and caches, the wave output, the adjustment
// tables (all 0.0), the export flags and the audio check's first voice, and points the program's paths at a fresh, empty
// scratch folder whose name begins with `folder` (the executable is taken to lie in it).
// Returns the folder's path.
std::string reset_program_state(const std::string& folder);

// The small game the reading suites play, after reset_program_state: the test voice, the order
// 12, 7, 30, 55, 3, 99 of which 7, 55 and 3 are in the set, at `position`, and a settings menu
// holding 自動詠唱 and ランダム詠唱, checked as asked.
void use_three_card_game(int32_t position = 0, bool auto_read = false, bool random_read = false);

// The wave device's end-of-buffer notices, taken and handed on as the main window does.
void deliver_wave_notices();
// The device finishes its oldest buffer; the notices are delivered.
void finish_wave_buffer();
// The device plays everything queued to the end, each notice delivered.
void play_wave_to_end();

// The clips the device was given from write number `from` on, each recognised by its tone.
std::vector<ClipId> clips_written(size_t from = 0);
// The sounds of the buffers the device was given from write number `from` on, played one after
// the other.
std::vector<LoudSegment> sounds_written(size_t from = 0);

// The headless main window's caption, as UTF-8 (compare with u8("...")).
std::string window_title();
