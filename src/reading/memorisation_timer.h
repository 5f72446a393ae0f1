// The memorisation time before a match (暗記時間): a countdown in the window title, with a chime.
#pragma once

// The menu command: starts the countdown.
void memorisation_command();
// The countdown's timer of the main window expired.
void memorisation_timer_tick();
