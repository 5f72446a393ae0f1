// Stand-ins for the windowed program's main window and message loop, so that the whole start and
// end of the program run in a test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/menu.h"

// The main window's menu as its template gives it: メニュ, 設定 (with 札セット), 読手.
std::vector<HeadlessMenuItem> main_menu_template();

// Forgets the harness's state: the window is created, the loop returns 0 at once.
void reset_program_harness();
// Makes creating the main window fail with what the system would report (empty: it succeeds).
void harness_fail_window(const std::string& failure);
// What the message loop does while the program runs; its result is the loop's exit code.
void harness_set_loop(std::function<int()> loop);
// Makes the message loop fail, after it has done what the test set, with what the system would
// report (empty: it ends normally).
void harness_fail_loop(const std::string& failure);
// Whether the main window was created.
bool harness_window_created();
// The commands whose windows were opened, in order.
const std::vector<int>& harness_opened_windows();
// The voice the last voice check's window opened by open_audio_check_window chose first (-1: none
// was opened so).
int32_t harness_checked_voice();
