// The wave device's end-of-buffer notice on Windows: the message carries the header it returns.
#pragma once

// The header id (KAMINOKU_HEADER, SIMONOKU_HEADER or CHIME_HEADER) of the header a notice carries; -1 for a
// header that is not the program's.
int wave_header_id(const void* header);
