/*
 * Drives the export window through the keyboard and checks what it wrote. Window steps wait for a
 * caption to appear or vanish, up to WINDOW_WAIT, and record a test failure on timeout while still
 * returning to the caller. The folder steps share one link path derived from WINEPREFIX, so the
 * link has to be made before the browser keys can reach it. The file reader records no failure
 * itself and hands back a reason instead.
 */
#include "export_steps.h"

#include <gtest/gtest.h>

#include <cstring>

#include "program_steps.h"
#include "run_tool.h"
#include "window_texts.h"
#include "x11_desktop.h"

const char EXPORT_WINDOW_TITLE[] = "WAVファイル出力";
// The caption Wine's folder browser has in the Japanese locale.
static const char BROWSER_TITLE[] = "フォルダーの参照";
enum { BROWSE_BUTTON = 1352 };

std::string open_export_window(const std::string& main_window)
{
    press_keys(main_window, {"alt+f", "w"});
    std::string window = wait_for_window(exact_name(EXPORT_WINDOW_TITLE), WINDOW_WAIT);
    EXPECT_NE(window, "") << "the export window did not open";
    return window;
}

const char EXPORT_FOLDER_ON_DRIVE_C[] = "C:\\hinarekota-export";

// The link in drive C; empty when the prefix is not known.
static fs::path drive_c_link()
{
    const char* prefix = getenv("WINEPREFIX");
    EXPECT_TRUE(prefix && *prefix) << "WINEPREFIX is not set (run the end-to-end tests through scripts/e2e-test.sh)";
    return prefix && *prefix ? fs::path(prefix) / "drive_c" / "hinarekota-export" : fs::path();
}

void make_export_folder_on_drive_c(const fs::path& folder)
{
    fs::path link = drive_c_link();
    if (link.empty()) return;
    // Removes the link itself, not the folder it leads to; creating a symlink over an existing
    // name would throw.
    fs::remove(link);
    fs::create_directories(folder);
    // The target is made absolute because a relative one would be resolved from drive_c, not from
    // the working directory.
    fs::create_directory_symlink(fs::absolute(folder), link);
}

void remove_export_folder_on_drive_c()
{
    fs::path link = drive_c_link();
    std::error_code ignored;
    // The error_code overload keeps cleanup from throwing, and a link already gone is no error.
    if (!link.empty()) fs::remove(link, ignored);
}

bool choose_export_folder_in_browser(bool at_start)
{
    std::string browser = wait_for_window(exact_name(BROWSER_TITLE), WINDOW_WAIT);
    EXPECT_NE(browser, "") << "the folder browser did not open";
    if (browser.empty()) return false;
    // The focus starts on OK; the tree is the control before it.
    if (!at_start) press_keys(browser, {"shift+Tab", "End", "Right", "Down", "Right", "h"});
    press_keys(browser, {"Return"});
    bool closed = wait_until([] { return visible_windows(exact_name(BROWSER_TITLE)).empty(); }, WINDOW_WAIT);
    EXPECT_TRUE(closed) << "the folder browser did not close";
    return closed;
}

std::string export_window_text(int id)
{
    for (const WindowTexts& window : desktop_windows()) {
        // Told from the message boxes, which share its class, by its browse button.
        if (control_text(window, BROWSE_BUTTON) == "...") return control_text(window, id);
    }
    return "(no window)";
}

bool read_exported_file(const fs::path& path, CapturedSound* sound, std::string* why)
{
    std::string bytes = read_file(path);
    // Neither reader checks bounds, so they may run only after the 44-byte test below. memcpy
    // allows any alignment.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v = 0;
        memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    // The size test comes first: compare at 36 throws on a shorter string.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) {
        *why = "not a WAV file of the program's layout (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    // A file of 2044 bytes must state 2036 and 2000.
    if (u32(4) != bytes.size() - 8 || u32(40) != bytes.size() - 44) {
        *why = "its sizes do not match the file: RIFF " + std::to_string(u32(4)) + ", data " + std::to_string(u32(40)) +
               ", file " + std::to_string(bytes.size());
        return false;
    }
    if (u16(20) != 1 || u16(22) != 1 || u32(24) != 22050 || u16(34) != 16) {
        *why = "not 16-bit mono PCM at 22050 Hz";
        return false;
    }
    sound->channels = 1;
    sound->sample_rate = 22050;
    sound->bits = 16;
    // Two bytes per sample: 2044 bytes give 1000. The caller's sound stays untouched until every
    // check has passed.
    sound->samples.resize((bytes.size() - 44) / 2);
    memcpy(sound->samples.data(), bytes.data() + 44, sound->samples.size() * 2);
    return true;
}
