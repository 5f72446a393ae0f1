// The reading sequencer: presses of the read button, the two timers and the end-of-buffer
// notices become a match reading, one step per press.
#pragma once

#include <cstdint>

// The main window's timers: the auto-read wait, the start delay, the memorisation time, and the
// watch on the wave device (see wave_output.h).
enum { TIMER_AUTO_READ = 1, TIMER_START_DELAY = 2, TIMER_MEMORISATION = 3, TIMER_WAVE_WATCH = 4 };

// One step: the lower verse of the card read last, the pause, the upper verse of the next.
// Stops a step whose lower verse is being prepared or played; ignored during the upper verse.
// While an export runs or the studio is open it only ends the auto-read chain; during the
// memorisation time it asks whether to stop it.
void press_read();
// After the upper verse of a step: advances the position, prepares the coming pair, starts the
// auto-read wait or returns to Idle, saves the position and enables the menus.
void finish_reading();
// Prepares the kaminoku of one position and then the simonoku of another; the milliseconds spent.
uint32_t prepare_pair(int32_t simonoku_position, int32_t kaminoku_position);
// Prepares what the next press plays, from the position read last to the next, in the reading
// mode chosen: the pair of a match reading, or a beginner's step. The milliseconds spent.
uint32_t prepare_next_step(int32_t reading_position, int32_t next_position);
// After a change of what the next step reads (a shuffle, a move, the cards, the voice, an
// adjustment, a setting, a recording): its clips are prepared at once while nothing is read, so
// that the next press decodes nothing. While a step, a preview, a try, a chime or an export holds
// the reading, they are prepared when it ends. Random reading draws no card here: only a card
// drawn already is prepared.
void next_step_changed();
// Where a step, a preview, a try, a verse read again, a take or a chime ends: prepares what a
// change meanwhile left to prepare.
void prepare_changes_left();
// At start-up: prepares the clips of the first step of a match reading, so that the first press
// finds them as every later press does. Quiet: a recording that cannot be read is reported by the
// press, which tries it again. Nothing in random reading (the press draws the card) or for a
// beginner's step.
void prepare_first_step();
// Ends the step or preview under way, its timers and its playback, as a stop does: the read
// button shows "詠む" and the menus are enabled. The position stays where it was.
void end_step();
// Before an export's worker starts, on the window's thread: end_step (the reading stops while
// its modal window is up, and the order it reads is replaced by the export's games).
void end_reading_for_export();
// Whether the auto-read wait between two steps runs.
bool auto_read_waiting();
// No auto-read wait (start-up state; tests).
void reset_sequencer();
// A timer of the main window expired.
void on_timer(int id);
// The wave device finished (or returned) a buffer.
void on_wave_done(int header);
// The wave device has stopped answering (a notice overdue, or a buffer refused): whatever played
// ends as a stop, the device is closed without waiting for it, and the player is told once. A
// step keeps its position (the next press reads it again from its lower verse, on a device
// opened afresh); the chime ends quietly.
void wave_device_lost();
