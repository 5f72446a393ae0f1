// The version window: its version line and the device report, whole, for the wave output as
// the system describes it; the report's order is not the order of the system's bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/version_dialog.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/wave_device.h"
#include "platform/window_handle.h"
#include "support/program_state.h"
#include "support/test_support.h"

namespace {

// Base handle for the table test, which adds the row number to it, and the window that must stay
// open in the last test.
const WindowHandle WINDOW = (WindowHandle)0x107;

// Starts each expected report, also those where reading the capabilities fails.
const std::string HEAD = "-- 音声デバイス情報 --\r\n";
// Within a sample rate both mono lines come before the stereo ones, while the bits alternate mono
// and stereo: 0x0002 is stereo 8-bit and 0x0004 is mono 16-bit, yet 0x0004 is listed first.
const std::string ALL_FORMATS =
    "対応形式:\r\n"
    "  11.025 kHz, mono, 8-bit\r\n"
    "  11.025 kHz, mono, 16-bit\r\n"
    "  11.025 kHz, stereo, 8-bit\r\n"
    "  11.025 kHz, stereo, 16-bit\r\n"
    "  22.05 kHz, mono, 8-bit\r\n"
    "  22.05 kHz, mono, 16-bit\r\n"
    "  22.05 kHz, stereo, 8-bit\r\n"
    "  22.05 kHz, stereo, 16-bit\r\n"
    "  44.1 kHz, mono, 8-bit\r\n"
    "  44.1 kHz, mono, 16-bit\r\n"
    "  44.1 kHz, stereo, 8-bit\r\n"
    "  44.1 kHz, stereo, 16-bit\r\n";

// The last two arguments have the same type, so swapping support and formats would still compile
// and only show up as a wrong report.
WaveOutputCaps caps_of(uint16_t mid, uint16_t pid, const std::string& name, uint16_t channels, uint32_t support,
                       uint32_t formats)
{
    WaveOutputCaps caps;
    caps.manufacturer_id = mid;
    caps.product_id = pid;
    caps.name = name;
    caps.channels = channels;
    caps.support = support;
    caps.formats = formats;
    return caps;
}

class VersionDialog : public ::testing::Test {
protected:
    // Runs before each test of this fixture, so no test depends on what another one left behind.
    void SetUp() override { reset_program_state("version_dialog"); }
};

TEST_F(VersionDialog, TheWindowShowsTheVersionAndTheWholeReport)
{
    struct Case {
        const char* name;
        // Independent of ok: the device count is expected in the report even when the capabilities
        // cannot be read.
        int count;
        bool ok;  // false: the system reports an error for the wave mapper
        // Passed on even when ok is false. One failing row fills it with real values, so a report
        // that used them despite the error would not match.
        WaveOutputCaps caps;
        // The complete text, compared for equality, so an extra, missing or reordered line fails
        // the row.
        std::string report;
    };
    // The bits are written out as the system's numbers, not by the program's names for them.
    const std::vector<Case> cases = {
        {"every bit set", 3, true, caps_of(0x0001, 0x0064, "スピーカー (内蔵オーディオ)", 2, 0x3F, 0xFFF),
         HEAD + "デバイス数: 3\r\n" + "デバイス名: スピーカー (内蔵オーディオ)\r\n" + "MID: 0001, PID: 0064\r\n" +
             "チャンネル数: STEREO\r\n" + "サポート: VOLUME, LRVOLUME, PITCH, PLAYBACKRATE, SYNC, SAMPLEACCURATE, \r\n" +
             ALL_FORMATS},
        {"no optional capability and no format", 1, true, caps_of(0, 0, "Mapper", 1, 0, 0),
         HEAD + "デバイス数: 1\r\n" + "デバイス名: Mapper\r\n" + "MID: 0000, PID: 0000\r\n" + "チャンネル数: MONO\r\n" +
             "サポート: \r\n" + "対応形式:\r\n"},
        {"the capabilities cannot be read, no device", 0, false, caps_of(1, 2, "unused", 2, 0x3F, 0xFFF),
         HEAD + "デバイス数: 0\r\n" + "デバイス情報取得エラー\r\n"},
        {"the capabilities cannot be read, two devices", 2, false, WaveOutputCaps(),
         HEAD + "デバイス数: 2\r\n" + "デバイス情報取得エラー\r\n"},
        {"six channels, identifiers in upper case with leading zeros", 1, true,
         caps_of(0x00AB, 0x0A0B, "", 6, 0, 0),
         HEAD + "デバイス数: 1\r\n" + "デバイス名: \r\n" + "MID: 00AB, PID: 0A0B\r\n" + "チャンネル数: 6 ch\r\n" +
             "サポート: \r\n" + "対応形式:\r\n"},
        {"the largest identifiers, no channel", 1, true, caps_of(0xFFFF, 0xF00D, "x", 0, 0, 0),
         HEAD + "デバイス数: 1\r\n" + "デバイス名: x\r\n" + "MID: FFFF, PID: F00D\r\n" + "チャンネル数: 0 ch\r\n" +
             "サポート: \r\n" + "対応形式:\r\n"},
        // Two bits each, whose report order is the reverse of their bit order.
        {"volume before pitch, 11 kHz mono 16-bit before stereo 8-bit", 1, true,
         caps_of(0x0100, 0x0010, "Dev", 2, 0x0001 | 0x0004, 0x0002 | 0x0004),
         HEAD + "デバイス数: 1\r\n" + "デバイス名: Dev\r\n" + "MID: 0100, PID: 0010\r\n" + "チャンネル数: STEREO\r\n" +
             "サポート: VOLUME, PITCH, \r\n" + "対応形式:\r\n" + "  11.025 kHz, mono, 16-bit\r\n" +
             "  11.025 kHz, stereo, 8-bit\r\n"},
        // Bits the system may add later are not reported.
        {"unknown bits", 1, true, caps_of(1, 1, "Dev", 1, 0xFFC0, 0xF000),
         HEAD + "デバイス数: 1\r\n" + "デバイス名: Dev\r\n" + "MID: 0001, PID: 0001\r\n" + "チャンネル数: MONO\r\n" +
             "サポート: \r\n" + "対応形式:\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before version_dialog_init, because the report is checked right after that
        // call with no further step to refresh it.
        headless_set_wave_caps(c.count, c.ok, c.caps);
        // Gives each row its own window, so texts from an earlier row cannot satisfy a later one.
        // The third row has index 2 and gets 0x109. The subtraction needs c to be a reference into
        // the vector; with a copy the index would be meaningless.
        WindowHandle window = (WindowHandle)((intptr_t)WINDOW + (&c - cases.data()));
        version_dialog_init(window);
        EXPECT_EQ(u8(headless_item_text(window, ITEM_VERSION_LINE)), u8("[バージョン]: 1.06 [作者]: 北條 灯"));
        EXPECT_EQ(shown(headless_item_text(window, ITEM_VERSION_REPORT)), shown(c.report));
        // Filling the window must not close it, not even when the device query fails.
        EXPECT_FALSE(headless_dialog_ended(window));
    }
    // Checked once for all rows: a failed query is told in the report text, not in a message box.
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST_F(VersionDialog, EachBitHasItsOwnText)
{
    // One bit at a time, by the system's number: a wrong value for a name shows here.
    struct Bit {
        uint32_t value;
        // For capabilities this includes the trailing comma and space, which the report keeps
        // after the last name too; for formats it is the bare line without indent or line end.
        const char* text;
    };
    const Bit support[] = {{0x0001, "PITCH, "},        {0x0002, "PLAYBACKRATE, "}, {0x0004, "VOLUME, "},
                           {0x0008, "LRVOLUME, "},     {0x0010, "SYNC, "},         {0x0020, "SAMPLEACCURATE, "}};
    for (const Bit& bit : support) {
        SCOPED_TRACE(bit.text);
        // With no format bit set, the format heading directly follows the capability line, which
        // the search below relies on.
        WaveOutputCaps caps = caps_of(0, 0, "d", 1, bit.value, 0);
        std::string report = device_report(1, &caps);
        // The searched text runs from the label to the next heading, so a second capability on the
        // line fails as well. For 0x0001 only "PITCH, " may stand between them.
        EXPECT_NE(report.find(std::string("サポート: ") + bit.text + "\r\n対応形式:\r\n"), std::string::npos)
            << shown(report);
    }
    const Bit formats[] = {
        {0x0001, "11.025 kHz, mono, 8-bit"}, {0x0002, "11.025 kHz, stereo, 8-bit"},
        {0x0004, "11.025 kHz, mono, 16-bit"}, {0x0008, "11.025 kHz, stereo, 16-bit"},
        {0x0010, "22.05 kHz, mono, 8-bit"},  {0x0020, "22.05 kHz, stereo, 8-bit"},
        {0x0040, "22.05 kHz, mono, 16-bit"}, {0x0080, "22.05 kHz, stereo, 16-bit"},
        {0x0100, "44.1 kHz, mono, 8-bit"},   {0x0200, "44.1 kHz, stereo, 8-bit"},
        {0x0400, "44.1 kHz, mono, 16-bit"},  {0x0800, "44.1 kHz, stereo, 16-bit"},
    };
    for (const Bit& bit : formats) {
        SCOPED_TRACE(bit.text);
        WaveOutputCaps caps = caps_of(0, 0, "d", 1, 0, bit.value);
        std::string report = device_report(1, &caps);
        // Starting at the heading and ending with the report, this proves that the one format is
        // listed and no other before or after it.
        std::string tail = std::string("対応形式:\r\n  ") + bit.text + "\r\n";
        // Compares the end of the report with tail. The min keeps the unsigned subtraction from
        // wrapping: a 10-byte report against a 40-byte tail starts at 10 - 10 = 0 and simply
        // fails, where 10 - 40 would give a huge position and make compare throw.
        EXPECT_EQ(report.compare(report.size() - std::min(report.size(), tail.size()), std::string::npos, tail), 0)
            << shown(report);
    }
}

TEST_F(VersionDialog, TheCloseButtonEscAndTheCloseBoxEndTheWindow)
{
    for (int id : {1, 2}) {
        // Separate handles, 0x301 and 0x302, so the first window's end cannot pass for the
        // second's.
        WindowHandle window = (WindowHandle)(intptr_t)(0x300 + id);
        version_dialog_init(window);
        version_dialog_command(window, id, 0);
        // Zero is neither of the ids, so a result that is never filled in fails the comparison
        // with id below.
        int result = 0;
        EXPECT_TRUE(headless_dialog_ended(window, &result)) << id;
        EXPECT_EQ(result, id);
    }
    // Focus and other notices of the report's edit control end nothing.
    version_dialog_command(WINDOW, ITEM_VERSION_REPORT, 0x100);
    // The handle differs from the two ended above, so only the edit control's notice could have
    // closed it.
    EXPECT_FALSE(headless_dialog_ended(WINDOW));
}

}  // namespace
