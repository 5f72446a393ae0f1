// The names Windows keeps for its devices. A file or folder named like one cannot be made: the
// system opens the device instead, so such a file "exists" before it is written and is never
// written.
#pragma once

#include <string>

// Whether Windows takes the Shift-JIS file name for a device: the part before its first dot,
// with trailing spaces dropped and in any letter case, is CON, PRN, AUX, NUL, COM0..COM9,
// LPT0..LPT9, CONIN$ or CONOUT$ ("nul", "NUL .txt", "com1 .x", "Aux.001_1.wav").
//
// Windows also keeps COM and LPT with a superscript digit (¹ ² ³). Code page 932 has no form for
// those digits, so such a name never reaches here: the text or the folder's listing already
// reports it as a name without an exact Shift-JIS form.
bool windows_device_name(const std::string& name);
