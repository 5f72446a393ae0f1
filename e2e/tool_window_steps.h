// Steps for the tool windows of the menu commands: opening one from the menu with the keyboard,
// reading its controls, answering its questions and waiting for it to close.
#pragma once

#include <string>
#include <vector>

#include "audio_capture.h"
#include "window_texts.h"

// Types the keys into the main window (a menu path such as alt+f, g, or an accelerator) and
// waits for the window with this caption; its X window id, or "" (and the test has failed) when
// it does not appear.
std::string open_tool_window(const std::string& main_window, const std::vector<std::string>& keys,
                             const std::string& caption);
// Whether the window with this caption has closed within `seconds`.
bool tool_window_closes(const std::string& caption, double seconds);
// The texts of the shown window with this caption (empty, and the test has failed, when none is).
WindowTexts tool_window_texts(const std::string& caption);

// A message box as found on the desktop: its X window id and its text (UTF-8).
struct ShownQuestion {
    std::string window;
    std::string text;
};
// Waits for a message box with this caption (any text); window "" (and the test has failed) when
// none appears.
ShownQuestion wait_for_question(const std::string& caption);

// Expects one step's sounds: the lower verse of card `lower`, then the upper verse of `upper`.
void expect_pair(const std::vector<Sound>& sounds, int lower, int upper);
// The same, with `pause` frames from the last loud frame of the one to the first of the other.
void expect_pair(const std::vector<Sound>& sounds, int lower, int upper, int64_t pause);

// Gives the window the keyboard focus and types the text (UTF-8; a line end is the Return key)
// as a keyboard would, character by character.
void type_into_tool_window(const std::string& window, const std::string& text);
