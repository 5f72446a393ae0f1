// Message boxes for tests: recorded and answered from a script, never shown.
#include <deque>

#include "platform/headless/headless.h"

static std::vector<ShownBox> g_shown_boxes;
static std::deque<int> g_queued_answers;

int message_box(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    g_shown_boxes.push_back({owner, text ? text : "", caption ? caption : "", style});
    if (!g_queued_answers.empty()) {
        int answer = g_queued_answers.front();
        g_queued_answers.pop_front();
        return answer;
    }
    return (style & 0xF) == BOX_YESNO ? ANSWER_YES : ANSWER_OK;
}

const std::vector<ShownBox>& headless_shown_boxes() { return g_shown_boxes; }

void headless_queue_answer(int answer) { g_queued_answers.push_back(answer); }

void headless_reset_boxes()
{
    g_shown_boxes.clear();
    g_queued_answers.clear();
}
