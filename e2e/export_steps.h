// Steps of the end-to-end tests of the WAV export window: opening it from the menu, choosing the
// output folder in the system's folder browser with the keyboard, reading the window's controls
// and the WAV files an export wrote.
#pragma once

#include <string>

#include "audio_capture.h"
#include "program_under_wine.h"

// The window's caption while no export runs.
extern const char EXPORT_WINDOW_TITLE[];
// The control ids of the export window.
enum { EXPORT_START_BUTTON = 1, EXPORT_FOLDER_EDIT = 1351, EXPORT_SUBFOLDER_EDIT = 1353 };

// メニュ(&F) > WAVファイルに出力(&W) in the main window; the export window's X id ("" and the test
// failed when it does not appear). The keyboard focus is then on 開始, the first control.
std::string open_export_window(const std::string& main_window);

// The folder the tests export into, as the program names it: "C:\hinarekota-export", a link in
// the Wine prefix's drive C to `folder` (made afresh, as is the link). A user reaches it in the
// folder browser as anyone reaches a folder on drive C, with single keys only: no name is typed
// whole, since the tree's type-ahead search starts over after half a second without a key,
// which a loaded machine cannot promise between the keys of a long name.
extern const char EXPORT_FOLDER_ON_DRIVE_C[];
void make_export_folder_on_drive_c(const fs::path& folder);
// Removes the link (the folder it led to stays).
void remove_export_folder_on_drive_c();

// In the folder browser the export window has opened: into the tree, End (マイコンピューター, the
// desktop's last item), Right to open it, Down to its first drive, C:, Right to open it, "h" for
// the one folder there whose name begins with it, and Enter. With `at_start` the browser is
// answered with Enter alone: the folder it opened at. False (and the test failed) when the browser
// did not appear or did not close.
bool choose_export_folder_in_browser(bool at_start = false);

// The text of a control of the export window (whatever its caption shows), or "(no window)".
std::string export_window_text(int id);

// Reads a WAV file the export wrote: the program's 44-byte header with both sizes matching the
// file, 16-bit mono at 22050 Hz. False, with the reason, for anything else.
bool read_exported_file(const fs::path& path, CapturedSound* sound, std::string* why);
