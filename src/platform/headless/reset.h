// The headless platform layer as a whole, for tests: its reset and the log of what a player
// would see and hear first.
#pragma once

#include <string>
#include <vector>

// Forgets everything recorded: boxes, queued answers, texts, controls, the menu, refreshes and
// re-initialisations, timers, the wave device, the standard error's lines; sets the main window
// to null, the clock to 2026-01-01 00:00:00.000, the tick count to 0 (step 0) and enables the
// menu bar. The calling thread stands for the window's thread from then on (on_window_thread).
void headless_reset();

// The device opened ("wave open"), each header written ("wave write H"), the device closed
// ("wave close"), the menus enabled or grayed ("menus enabled", "menus grayed"), the menu bar
// redrawn ("menu redraw") and each text set on a control of the main window ("text ITEM T",
// T as given), in the order they happened since the reset.
const std::vector<std::string>& headless_effects();
