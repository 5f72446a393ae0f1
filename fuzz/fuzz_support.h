// What every fuzz target shares: the program's paths in the memory file system, a check that
// stops the run with a message, and the start-up state that a target resets per input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "memory_files.h"

// The folder every target's files are in; the program's paths are built from it once.
extern const char FUZZ_FOLDER[];

// Points the program's paths at FUZZ_FOLDER (once, from LLVMFuzzerInitialize).
void fuzz_start();
// Puts the headless platform, the settings, the card sets, the reading order and position, the
// voices and the memory files back to their start-up state (once per input).
void fuzz_reset();
// Stops the run with the failed invariant, so that libFuzzer keeps the input as a crash.
void fuzz_expect(bool holds, const char* invariant);
// The bytes of the input as a string, for the parsers that read text.
inline std::string fuzz_text(const uint8_t* data, size_t size) { return std::string((const char*)data, size); }
