#include "reading/wave_output.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/clip_preparation.h"
#include "audio/pcm.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "platform/wave_device.h"
#include "platform/window.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"

// Buffers of the current playback on the device whose notice has not come yet, and notices that
// are still to come from playbacks already stopped. A reset returns every written buffer, each
// with its notice, and those notices are queued before any notice of a later playback, so
// counting is enough to tell them apart.
static std::atomic<int> g_pending;
static std::atomic<int> g_stale;
// One frame of silence, played in place of a buffer with nothing in it (a frame of the widest
// sample and the most channels a clip can have fits).
static uint8_t g_silent_frame[4 * 256];
// The lead-in's silence, kept between playbacks: it is made again only when its length or its
// sample width changes, so a press only writes it (a setting changed re-decodes no clip either).
static std::vector<uint8_t> g_lead_in;
static int g_lead_in_bits = 0;
// The format the open device was opened in.
static PcmFormat g_device_format;

// The watch on a device that stops answering (a headset unplugged, a sound server gone): the
// milliseconds each buffer on the device plays for, oldest first. The watch runs on the main
// window's timer while anything is pending; every notice starts it again for what is left
// (starting a running timer replaces it, and a stop kills it, so no expiry outlives its arming).
static uint32_t g_pending_ms[WAVE_HEADER_COUNT];

void reset_wave_output()
{
    g_pending = 0;
    g_stale = 0;
}

// How long the bytes play in the format, in milliseconds (rounded up).
static uint32_t play_ms(const PcmFormat& format, uint32_t bytes)
{
    const uint64_t frame = (uint64_t)frame_size(format.bits_per_sample, format.channels);
    const uint64_t per_second = frame * (uint64_t)(format.sample_rate > 0 ? format.sample_rate : 1);
    if (per_second == 0) return 0;
    return (uint32_t)(((uint64_t)bytes * 1000 + per_second - 1) / per_second);
}

// Arms the watch for everything still on the device, or stops it when nothing is.
static void arm_watch()
{
    const int pending = g_pending;
    if (pending <= 0) {
        kill_timer(TIMER_WAVE_WATCH);
        return;
    }
    uint32_t total = WAVE_WATCH_MARGIN_MS;
    for (int i = 0; i < pending && i < WAVE_HEADER_COUNT; i++) total += g_pending_ms[i];
    start_timer(TIMER_WAVE_WATCH, total);
}

// A buffer of `ms` went out to the device: it is pending until its notice comes.
static void note_written(uint32_t ms)
{
    const int at = g_pending;
    if (at < WAVE_HEADER_COUNT) g_pending_ms[at] = ms;
    g_pending++;
}

int64_t lead_in_frames(double seconds, int sample_rate)
{
    // "nan" fails both comparisons and plays nothing; a huge value plays the longest lead-in.
    if (!(seconds > 0) || sample_rate <= 0) return 0;
    if (seconds > LEAD_IN_MAXIMUM) seconds = LEAD_IN_MAXIMUM;
    return (int64_t)std::llround(seconds * sample_rate);
}

// Writes the lead-in's silence to the open device in front of the first buffer; true when there
// is none to write or the device took it (once per playback).
static bool queue_lead_in(const PcmFormat& format, double seconds)
{
    int32_t frame = frame_size(format.bits_per_sample, format.channels);
    int64_t frames = lead_in_frames(seconds, format.sample_rate);
    if (frames <= 0 || frame <= 0) return true;
    size_t bytes = (size_t)(frames * frame);
    if (g_lead_in.size() != bytes || g_lead_in_bits != format.bits_per_sample) {
        g_lead_in.assign(bytes, 0);
        fill_silence(g_lead_in.data(), bytes, format.bits_per_sample);
        g_lead_in_bits = format.bits_per_sample;
    }
    if (!wave_device_write(LEAD_IN_HEADER, g_lead_in.data(), (uint32_t)bytes)) return false;
    note_written(play_ms(format, (uint32_t)bytes));
    return true;
}

// Writes the buffers to the open device in order, stopping at the first absent one; false when
// the device refused one.
static bool queue_each(const PcmFormat& format, const WaveItem* items, int count)
{
    for (int i = 0; i < count; i++) {
        const ClipBuffer& buffer = *items[i].buffer;
        if (!buffer.data) return true;
        const uint8_t* data = buffer.data;
        int32_t length = buffer.length > 0 ? buffer.length : 0;
        // An offset beyond the end (a clip without a loud frame) plays the whole buffer.
        if (buffer.start >= 0 && buffer.start <= length) {
            data += buffer.start;
            length -= buffer.start;
        }
        // A verse with nothing left to play (cut away entirely by its speed) goes out as one
        // frame of silence, far too short to hear: a device need not take an empty buffer, and
        // its notice must still come in its place in the sequence.
        if (length <= 0) {
            int32_t frame = frame_size(format.bits_per_sample, format.channels);
            if (frame <= 0 || frame > (int32_t)sizeof g_silent_frame) return true;
            fill_silence(g_silent_frame, (size_t)frame, format.bits_per_sample);
            data = g_silent_frame;
            length = frame;
        }
        // A refused buffer never comes back with a notice: the later ones are not queued
        // either, and the device is taken as gone.
        if (!wave_device_write(items[i].header, data, (uint32_t)length)) return false;
        note_written(play_ms(format, (uint32_t)length));
    }
    return true;
}

// Writes the buffers to the open device in order behind the lead-in (see open_wave_output); false
// when the device refused one.
static bool queue_items(const PcmFormat& format, const WaveItem* items, int count, double lead_in_seconds)
{
    // Without a first verse nothing plays, and no silence goes out in front of nothing.
    if (count <= 0 || !items[0].buffer->data) return true;
    const bool written = queue_lead_in(format, lead_in_seconds) && queue_each(format, items, count);
    arm_watch();
    return written;
}

// Whether the device is open, idle (every buffer back) and in the format.
static bool device_idle_in(const PcmFormat& format)
{
    return wave_device_is_open() && g_pending == 0 && g_device_format.bits_per_sample == format.bits_per_sample &&
           g_device_format.sample_rate == format.sample_rate && g_device_format.channels == format.channels;
}

// Resets and closes the device, if one is open; the notices the reset causes are ignored.
static void close_device()
{
    if (!wave_device_is_open()) return;
    wave_device_close();
    g_stale += g_pending.exchange(0);
    kill_timer(TIMER_WAVE_WATCH);
}

// Opens the device in the format; false when it cannot be opened.
static bool open_device(const PcmFormat& format)
{
    if (!wave_device_open(format.bits_per_sample, format.sample_rate, format.channels)) return false;
    g_device_format = format;
    return true;
}

bool open_wave_items(const PcmFormat& format, const WaveItem* items, int count, double lead_in_seconds)
{
    if (device_idle_in(format)) {
        // The device left open and idle takes the new buffers as it is: a wireless speaker
        // keeps its link, and the press spends no time closing and opening it.
        for (int i = 0; i < count; i++) wave_device_unprepare(items[i].header);
        wave_device_unprepare(LEAD_IN_HEADER);
    } else {
        close_device();
        if (!open_device(format)) fatal_error("エラー:Waveデバイスを開けません", nullptr);
    }
    return queue_items(format, items, count, lead_in_seconds);
}

// The buffers of the pair a mode plays, in order, with their headers; their count.
static int mode_items(const ClipPair& pair, PlaybackMode mode, WaveItem (&items)[2])
{
    if (mode == KaminokuOnly) {
        items[0] = {&pair.kaminoku, KAMINOKU_HEADER};
        return 1;
    }
    items[0] = {&pair.simonoku, SIMONOKU_HEADER};
    items[1] = {&pair.kaminoku, KAMINOKU_HEADER};
    return mode == SimonokuOnly ? 1 : 2;
}

bool open_wave_output(const ClipPair& pair, PlaybackMode mode, double lead_in_seconds)
{
    WaveItem items[2];
    return open_wave_items(pair.device_format, items, mode_items(pair, mode, items), lead_in_seconds);
}

bool open_wave_output(PlaybackMode mode) { return open_wave_output(g_live_pair, mode, g_settings.lead_in_silence); }

void stop_wave_output()
{
    g_playback_state = Idle;
    close_device();
}

void stop_playback_keeping_idle_device()
{
    if (g_playback_state == Idle && g_pending == 0) return;
    stop_wave_output();
}

void idle_wave_output()
{
    for (int header = 0; header < WAVE_HEADER_COUNT; header++)
        if (header != CHIME_HEADER) wave_device_unprepare(header);
}

bool play_chime(const uint8_t* pcm, uint32_t bytes, int sample_rate)
{
    stop_wave_output();
    PcmFormat format;
    format.bits_per_sample = 16;
    format.sample_rate = sample_rate;
    format.channels = 1;
    if (!pcm || bytes == 0 || !open_device(format)) return false;
    if (!wave_device_write(CHIME_HEADER, pcm, bytes)) {
        wave_device_close();
        return false;
    }
    note_written(play_ms(format, bytes));
    arm_watch();
    g_playback_state = Chime;
    return true;
}

bool accept_wave_notice(int)
{
    if (g_stale > 0) {
        g_stale--;
        return false;
    }
    if (g_pending <= 0) return false;
    // The oldest buffer is back: the watch waits for the rest.
    for (int i = 1; i < WAVE_HEADER_COUNT; i++) g_pending_ms[i - 1] = g_pending_ms[i];
    g_pending--;
    arm_watch();
    return true;
}

int wave_buffers_pending() { return g_pending; }
