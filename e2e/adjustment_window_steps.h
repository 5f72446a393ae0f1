// Steps for the adjustment windows (読手 > 音量調整, 音程調整, 速さ調整): clicking their
// controls where the window draws them, typing a value, and measuring the verse a preview played.
#pragma once

#include <string>

#include "audio_capture.h"
#include "program_under_wine.h"
#include "window_texts.h"

// The controls of template 108.
enum {
    ADJUST_SAVE = 1,
    ADJUST_CLOSE = 2,
    ADJUST_LOWER_LABEL = 1251,
    ADJUST_UPPER_LABEL = 1252,
    ADJUST_LOWER_VALUE = 1253,
    ADJUST_UPPER_VALUE = 1254,
    ADJUST_LOWER_PREVIEW = 1255,
    ADJUST_UPPER_PREVIEW = 1256,
    ADJUST_LOWER_SCROLL = 1257,
    ADJUST_UPPER_SCROLL = 1258,
    ADJUST_CARDS = 1259,
    ADJUST_CHANGE_ALL = 1260,
    ADJUST_GROUP = 1261,
};

// Where on a control a click lands.
enum ClickPlace {
    CLICK_MIDDLE,
    CLICK_RIGHT_ARROW,  // a horizontal scroll bar's right arrow: one line step
    CLICK_RIGHT_SHAFT,  // its shaft near the right arrow, right of the thumb: one page step
};

// Clicks a control of the window (X window id `window`) with the mouse, where `layout` (the
// window's texts, read once: the controls do not move) places it. False (and the test has
// failed) when the window has no such control.
bool click_control(const std::string& window, const WindowTexts& layout, int id, ClickPlace place = CLICK_MIDDLE);

// Waits for the control's text to read `expected`; false (and the test has failed) on time-out,
// with the text it had.
bool wait_for_control_text(const std::string& caption, int id, const std::string& expected);

// Clicks into an edit box of the window, replaces its whole text by `text` as the keyboard would
// and waits for the box to show it.
bool type_into_edit(const std::string& window, const WindowTexts& layout, int id, const std::string& text);

// The verse a preview played: its first sound after a mark of the capture.
struct PlayedVerse {
    bool found = false;
    double level = 0;      // root mean square of its samples, full scale 32768
    double frequency = 0;  // Hz, from the rising zero crossings
    double seconds = 0;    // from its first to its last loud sample
};
// Waits for the capture after the mark to hold a whole sound and measures the first one.
PlayedVerse played_verse(const TestFolder& folder, CaptureMark mark);
