// Playing the prepared clips through the wave device, and telling the end-of-buffer notices of
// the current playback from those of a stopped one.
#pragma once

#include "audio/clip_preparation.h"
#include "reading/playback_state.h"

// Opens the device in the device format of the pair and queues its buffers of the mode (the
// caller has stopped the output and set the state the notices will meet), behind a lead-in of
// lead_in_seconds of silence (lead_in_frames). A device that cannot be opened is a fatal error.
// The pair must stay as it is until the playback is stopped. false when the device refused a
// buffer (it is taken as gone: see wave_device_lost).
bool open_wave_output(const ClipPair& pair, PlaybackMode mode, double lead_in_seconds);
// The same with the reading's own clips and the lead-in of the settings.
bool open_wave_output(PlaybackMode mode);

// A buffer to play and the header that carries it.
struct WaveItem {
    const ClipBuffer* buffer;
    int header;
};
// Opens the device in the format and queues the buffers in order, as open_wave_output does. A
// device already open and idle (every buffer back) in that format is not closed and opened
// again: it takes the buffers as it is; one open in another format, or still playing, is closed
// first. false when the device refused a buffer.
bool open_wave_items(const PcmFormat& format, const WaveItem* items, int count, double lead_in_seconds);

// The frames of silence a lead-in of `seconds` plays at the rate, rounded to the nearest: none
// for 0 or less (or no number), and never more than LEAD_IN_MAXIMUM seconds' worth. The lead-in
// goes on LEAD_IN_HEADER in front of the first buffer, only when that buffer is present; its
// notice ends nothing.
int64_t lead_in_frames(double seconds, int sample_rate);
const double LEAD_IN_MAXIMUM = 2.0;

// Sets Idle, then resets, unprepares and closes the device if one is open. The notices the reset
// causes are ignored when they arrive.
void stop_wave_output();
// Stops what plays, as stop_wave_output does, but leaves a device that is Idle, open and idle
// after a completed step as it is, for the next buffers in its format.
void stop_playback_keeping_idle_device();
// The playback has ended with its last notice: unprepares the verses' headers and leaves the
// device open and idle until the next stop_wave_output.
void idle_wave_output();

// Plays a sound of the program's own alone (the memorisation timer's chime), from its own bytes
// of 16-bit mono PCM at the rate: the device, stopped first, is opened in that format and given
// them on the chime's header; PlaybackState becomes Chime. The clip buffers and the device format
// of the verses stay as they were. false (and Idle, the device closed) when the device cannot be
// opened or refuses the sound: a chime is not worth ending the program for.
bool play_chime(const uint8_t* pcm, uint32_t bytes, int sample_rate);

// Whether an end-of-buffer notice belongs to the current playback (true) or to one that was
// stopped (false, to be ignored). Called once for every notice.
bool accept_wave_notice(int header);
// Buffers of the current playback still on the device (written, notice not yet accepted).
int wave_buffers_pending();

// A device that stops answering. Every buffer written arms a watch on the main window's timer
// TIMER_WAVE_WATCH for the time everything on the device plays plus WAVE_WATCH_MARGIN_MS, and
// every notice arms it again for what is left; a stop ends it. A notice that has not come by
// then never will: the device has gone (unplugged, its sound server stopped).
enum { WAVE_WATCH_MARGIN_MS = 3000 };

// Start-up state (tests).
void reset_wave_output();
