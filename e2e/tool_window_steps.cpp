/*
 * Drives the program's tool windows from outside: keys go in through X, and windows, texts and
 * questions are found again by caption. Two windows shown with the same caption therefore cannot
 * be told apart. Opening a window, reading its texts and waiting for a question record a failure
 * but still return, so the caller must check for an empty result before going on.
 */
#include "tool_window_steps.h"

#include <gtest/gtest.h>

#include "program_steps.h"
#include "run_tool.h"
#include "x11_desktop.h"

std::string open_tool_window(const std::string& main_window, const std::vector<std::string>& keys,
                             const std::string& caption)
{
    press_keys(main_window, keys);
    std::string window = wait_for_window(exact_name(caption), WINDOW_WAIT);
    EXPECT_NE(window, "") << "no window \"" << caption << "\" after " << testing::PrintToString(keys);
    return window;
}

bool tool_window_closes(const std::string& caption, double seconds)
{
    return wait_until([&] { return visible_windows(exact_name(caption)).empty(); }, seconds);
}

WindowTexts tool_window_texts(const std::string& caption)
{
    for (const WindowTexts& window : desktop_windows())
        if (window.caption == caption) return window;
    ADD_FAILURE() << "no window \"" << caption << "\" is shown";
    return {};
}

ShownQuestion wait_for_question(const std::string& caption)
{
    ShownQuestion question;
    // The bar closes the caption: 確認 matches "確認|text" but not a box whose longer caption merely
    // begins with 確認.
    std::string head = caption + "|";
    bool shown = wait_until(
        [&] {
            for (const std::string& box : message_boxes())
                if (box.compare(0, head.size(), head) == 0) {
                    question.text = box.substr(head.size());
                    return true;
                }
            return false;
        },
        WINDOW_WAIT);
    EXPECT_TRUE(shown) << "no message box \"" << caption << "\"";
    if (shown) question.window = wait_for_window(exact_name(caption), WINDOW_WAIT);
    EXPECT_NE(question.window, "") << "the message box \"" << caption << "\" has no window of its own";
    return question;
}

void expect_pair(const std::vector<Sound>& sounds, int lower, int upper)
{
    ASSERT_EQ(sounds.size(), 2u) << describe(sounds);
    EXPECT_EQ(sounds[0].verse, lower_verse(lower)) << describe(sounds);
    EXPECT_EQ(sounds[1].verse, upper_verse(upper)) << describe(sounds);
}

void expect_pair(const std::vector<Sound>& sounds, int lower, int upper, int64_t pause)
{
    expect_pair(sounds, lower, upper);
    // A failed assertion in the call above leaves only that call, so the size is tested again
    // before indexing. At 22050 frames a second, a pause of 0.5 s is 11025.
    if (sounds.size() == 2) EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, pause) << describe(sounds);
}

void type_into_tool_window(const std::string& window, const std::string& text)
{
    // The typing goes to whichever window has the focus, so --sync holds it back until the focus
    // has arrived.
    ToolResult r = run_tool({"xdotool", "windowfocus", "--sync", window, "type", "--delay", "100", text});
    EXPECT_EQ(r.status, 0) << "xdotool could not type into window " << window;
}
