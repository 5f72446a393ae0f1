// The names Windows keeps for its devices, which no file of the program may take.
#include <gtest/gtest.h>

#include <string>

#include "base/device_names.h"
#include "platform/text.h"
#include "support/test_support.h"

TEST(DeviceNames, TheStemBeforeTheFirstDotWithoutTrailingSpacesInAnyCaseNamesTheDevice)
{
    struct Case {
        std::string name;
        bool device;
    } cases[] = {
        // The names themselves, in any letter case.
        {"CON", true}, {"prn", true}, {"Aux", true}, {"nUl", true}, {"CONIN$", true}, {"conout$", true},
        {"COM0", true}, {"com9", true}, {"LPT0", true}, {"Lpt5", true},
        // With an extension, or several: the part before the first dot counts.
        {"nul.txt", true}, {"CON.001_1.wav", true}, {"NUL.001_2.wav", true}, {"lpt1.a.b", true}, {"PRN.", true},
        // Regression: spaces before the dot or at the end were taken for part of the name, so
        // these were accepted and every recording of such a voice "existed" before it was written.
        {"NUL .txt", true}, {"COM1 .x", true}, {"aux .wav", true}, {"CON   ", true}, {"conin$  .log", true},
        // Names that only look alike.
        {"CONSOLE", false}, {"COM10", false}, {"COM", false}, {"LPTX", false}, {"NULL", false}, {"CONIN", false},
        {"CONOUT", false}, {"xCON", false}, {"CON1", false}, {"NUL_001_1.ogg", false}, {"reader.CON", false},
        {".NUL", false}, {"", false}, {" CON", false},
        // Double-byte names: full-width letters are no device, nor a device name with more after it.
        {"ＮＵＬ", false}, {"読手", false}, {"表ソ.wav", false}, {"NUL表", false},
    };
    for (const Case& c : cases) EXPECT_EQ(windows_device_name(c.name), c.device) << shown(c.name);
}

// The superscript forms (COM¹, LPT³ ...) never reach the rule: code page 932 has no form for the
// digits, so a name holding one is refused as inexact text before it is judged.
TEST(DeviceNames, TheSuperscriptFormsHaveNoShiftJisForm)
{
    for (const char* name : {u8"COM\u00B9", u8"COM\u00B2", u8"LPT\u00B3"})
        EXPECT_EQ(utf8_to_sjis(name).substr(3), "?") << name;
}
