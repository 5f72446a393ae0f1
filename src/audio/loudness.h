// The loudness of recordings as a listener hears it: the integrated loudness of ITU-R BS.1770
// (K-weighted and gated, as EBU R128 measures programmes), in LUFS, of the samples the reading
// decodes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum LoudnessStatus {
    LOUDNESS_MEASURED,     // lufs holds the loudness
    LOUDNESS_TOO_QUIET,    // decoded, but nothing lies above the gate: silent, or too quiet or short
    LOUDNESS_MISSING,      // a file is not there
    LOUDNESS_UNDECODABLE,  // a file does not decode, or differs in format from the one before it
};

struct Loudness {
    LoudnessStatus status = LOUDNESS_MISSING;
    double lufs = 0;    // when measured
    size_t failed = 0;  // the path that was missing or did not decode
};

// Measures recordings played one after another as one programme (the prelude's two verses, as
// the reading plays them); a single path is one recording. No path counts as missing.
Loudness measure_loudness(const std::vector<std::string>& paths);
