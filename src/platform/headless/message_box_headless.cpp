// Message boxes for tests: recorded and answered from a script, never shown.
#include <deque>
#include <mutex>
#include <vector>

#include "platform/headless/message_box.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"

static std::vector<ShownBox> g_shown_boxes;
static std::deque<int> g_queued_answers;
// The export worker may show a message while the test thread looks.
static std::mutex g_boxes_lock;

int message_box(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    std::lock_guard<std::mutex> hold(g_boxes_lock);
    g_shown_boxes.push_back({owner, text ? text : "", caption ? caption : "", style});
    if (!g_queued_answers.empty()) {
        int answer = g_queued_answers.front();
        g_queued_answers.pop_front();
        return answer;
    }
    return (style & 0xF) == BOX_YESNO ? ANSWER_YES : ANSWER_OK;
}

const std::vector<ShownBox>& headless_shown_boxes() { return g_shown_boxes; }

void headless_queue_answer(int answer)
{
    std::lock_guard<std::mutex> hold(g_boxes_lock);
    g_queued_answers.push_back(answer);
}

void headless_reset_boxes()
{
    std::lock_guard<std::mutex> hold(g_boxes_lock);
    g_shown_boxes.clear();
    g_queued_answers.clear();
}
