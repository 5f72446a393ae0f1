// The wave input (the studio's microphone).
#pragma once

#include <cstdint>
#include <vector>

// The default input device (the wave mapper), recording 16-bit PCM. Only the window's thread uses
// it; recorded samples are collected by polling, not by notices.
// Whether the device can record in this format.
bool wave_input_supports(int sample_rate, int channels);
// Opens the device in this format and starts recording; false when it cannot be opened or started
// (nothing is open then).
bool wave_input_start(int sample_rate, int channels);
// Appends to out, in order, the samples recorded since the last call, and hands the emptied
// buffers back to the device; false when the device failed. The device holds a second and a half:
// call it at least every half second, or samples are lost.
bool wave_input_take(std::vector<int16_t>* out);
// Stops recording and closes the device; samples not yet taken are dropped. Nothing happens when
// none is open.
void wave_input_stop();
