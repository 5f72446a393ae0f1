// The headless wave output device, for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wave_device.h"

struct HeadlessWaveWrite {
    int header;
    std::vector<uint8_t> bytes;  // what the device was given to play
};
// Every header written since the reset, oldest first (failed writes are not recorded).
const std::vector<HeadlessWaveWrite>& headless_wave_writes();
// How often the device was opened and closed since the reset.
int headless_wave_opens();
int headless_wave_closes();
// Format of the last open: bits, rate, channels.
void headless_wave_format(int* bits, int* rate, int* channels);
// Unprepare calls since the reset, by header id.
const std::vector<int>& headless_wave_unprepares();
// Makes the next opens fail (true) or succeed; makes the next writes fail.
void headless_wave_fail_open(bool fail);
void headless_wave_fail_write(bool fail);
// Makes the next writes of one header fail (-1: none), the others go out.
void headless_wave_refuse_header(int header);
// Headers written and not yet finished or returned, oldest first.
const std::vector<int>& headless_wave_playing();
// The device finishes the oldest `count` playing headers: each posts its notice.
void headless_wave_finish(int count = 1);
// Takes the posted end-of-buffer notices (header ids, in order) out of the queue; the test hands
// them to the program as the main window would.
std::vector<int> headless_take_wave_notices();

// What the wave output's capability query gives (count and caps; ok false: an error).
void headless_set_wave_caps(int count, bool ok, const WaveOutputCaps& caps);
