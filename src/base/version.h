// The program's version, as the version window names it.
#pragma once

inline constexpr char PROGRAM_VERSION[] = "1.06";
