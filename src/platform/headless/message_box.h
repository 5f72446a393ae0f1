// The headless message boxes, for tests: every box is recorded instead of shown, and answered
// from a queue of scripted answers (ANSWER_OK when the queue is empty, or ANSWER_YES for a
// Yes/No box).
#pragma once

#include <string>
#include <vector>

#include "platform/window_handle.h"

struct ShownBox {
    WindowHandle owner;
    std::string text;     // Shift-JIS, as the program passed it
    std::string caption;  // Shift-JIS
    unsigned style;
};

// Boxes shown since the last reset, oldest first.
const std::vector<ShownBox>& headless_shown_boxes();
// Queues the answer for the next box shown.
void headless_queue_answer(int answer);
