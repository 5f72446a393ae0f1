// The headless wave input, for tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The formats the input device records (rate, channels); every format when the list is empty.
// With refuse, no format can be opened (no device).
void headless_wave_input_formats(const std::vector<std::pair<int, int>>& formats, bool refuse = false);
// Makes the starts fail (true) in the formats the device records, as a device does that answers
// the question of a format but cannot be opened; or succeed again.
void headless_wave_input_fail_start(bool fail);
// Samples the device has recorded and the next take will give (a start forgets what was fed
// before it).
void headless_wave_input_feed(const std::vector<int16_t>& samples);
// Whether the device is open, and the format of its last start (rate, channels).
bool headless_wave_input_open(int* rate = nullptr, int* channels = nullptr);
