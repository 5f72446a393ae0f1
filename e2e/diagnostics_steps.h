// Steps of the two diagnostics windows: the audio check (読手 > チェック) and the version window
// (設定 > バージョン情報), opened from the main window's menu and read through window_texts.exe.
#pragma once

#include <string>
#include <vector>

#include "window_texts.h"

extern const char AUDIO_CHECK_CAPTION[];  // "音声ファイルチェック"
extern const char VERSION_CAPTION[];      // "バージョン情報"

enum {
    CHECK_VOICE_LIST = 1201,
    CHECK_INFO_TEXT = 1202,
    CHECK_RESULT_TEXT = 1203,
    VERSION_REPORT = 1051,
    VERSION_LINE = 1052,
};

// Opens a window from the main window's menu with the keys given (e.g. {"alt+y", "c"}) and waits
// for the window with the caption; its X window id, or "" (and the test has failed).
std::string open_from_menu(const std::string& main_window, const std::vector<std::string>& keys,
                           const std::string& caption);
// The texts of the visible window with the caption; a window with no controls when there is none.
WindowTexts window_with_caption(const std::string& caption);

// In the open audio check window: chooses the voice whose name begins with the letter, as the
// user does by typing it into the voice list (reached with Tab from the buttons), and waits until
// the list shows `name`; false when it does not.
bool choose_voice_to_check(const std::string& dialog, const std::string& letter, const std::string& name);
// Starts the check with Enter, which the default button チェック開始 takes, and waits for the
// result text to end in the summary; the window's texts at the end (no controls on time-out).
WindowTexts run_check(const std::string& dialog, double seconds);

// How often the piece occurs in the text.
size_t occurrences(const std::string& text, const std::string& piece);
