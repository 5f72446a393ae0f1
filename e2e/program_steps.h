// Steps the end-to-end tests share: starting the program and waiting for its main window,
// pressing the read button, the window title, the reading order files and the captured steps.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_capture.h"
#include "program_under_wine.h"

// Generous waits: the machines are shared and Wine is slow to start.
constexpr double WINDOW_WAIT = 30;  // seconds for a window to appear
constexpr double STEP_WAIT = 30;    // seconds for a reading step to complete
constexpr double EXIT_WAIT = 30;    // seconds for the process to end

// The main window's title, "ひなれこた ( position / count ) set title".
std::string main_title(int position, int count, const std::string& set_title = "");
// The position the main window's title shows; -1 when it shows none.
int title_position(const std::string& window);
// A regular expression for any main window title.
extern const char MAIN_WINDOW_NAME[];

// The program running with its main window shown.
struct RunningProgram {
    Program process;
    std::string window;  // X window id of the main window
};
// Starts the program in the folder and waits for its main window; the window is "" (and the
// test has failed, with what the program wrote to its standard error and Wine's log) when it
// does not appear.
RunningProgram start_main_window(const TestFolder& folder);

// A press of the read button with the mouse: a click in the middle of the main window, which the
// button fills below the menu bar.
void click_read_button(const std::string& window);

// Waits for the title to read `expected`; on time-out fails the test with the title shown.
void expect_title_becomes(const std::string& window, const std::string& expected, double seconds = STEP_WAIT);

// yomilist.txt for an order that begins with `first` and goes on with the other cards in
// ascending order: 100 lines of "%03d\r\n".
std::string order_file(const std::vector<int>& first);
// The card numbers in a yomilist.txt.
std::vector<int> cards_of_order_file(const std::string& bytes);

// The capture after the mark (see capture_after()) once it holds at least `count` sounds and
// the last is whole: followed by 0.2 s of silence (the device left open and idle after a step
// goes on capturing silence), or by a second in which the capture did not grow (a try or a
// verse read again closes the device when it has played, so little silence may follow its last
// verse); after `seconds` whatever it holds then.
CaptureAfter wait_for_capture(const TestFolder& folder, CaptureMark mark, size_t count, double seconds = STEP_WAIT);
// The sounds of wait_for_capture().
std::vector<Sound> wait_for_sounds(const TestFolder& folder, CaptureMark mark, size_t count, double seconds = STEP_WAIT);

// The message box whose caption and text (UTF-8) are these; fails the test on time-out.
// Returns the X window id of the box, found by its caption.
std::string wait_for_message_box(const std::string& caption, const std::string& text, double seconds = WINDOW_WAIT);
