/*
 * Drives the program's window from outside and judges it by what shows there: window titles,
 * message boxes and the captured sound. start_main_window gives the window id that the clicks and
 * title checks then take. The waits share one pattern: a lambda takes a fresh look on each poll
 * and leaves it in a local variable, so that what was last seen is still at hand for the result or
 * the failure message. A wait that runs out fails the test through GoogleTest, except the capture
 * waits, which return what they have and leave the judging to the caller.
 */
#include "program_steps.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "window_texts.h"
#include "x11_desktop.h"

const char MAIN_WINDOW_NAME[] = "^ひなれこた \\( ";

std::string main_title(int position, int count, const std::string& set_title)
{
    // An empty set title leaves a space at the end, and expect_title_becomes compares the whole
    // string, that space included.
    return "ひなれこた ( " + std::to_string(position) + " / " + std::to_string(count) + " ) " + set_title;
}

int title_position(const std::string& window)
{
    std::string title = window_title(window), head = "ひなれこた ( ";
    // A title that is just the head gives the terminating null here, which is no digit, so the
    // answer is -1; a title going on with "12 / 100 )" gives 12, as atoi stops at the space.
    if (title.compare(0, head.size(), head) != 0 || !isdigit((unsigned char)title[head.size()])) return -1;
    return atoi(title.c_str() + head.size());
}

// The lines the program wrote to its standard error, found in Wine's log (which gets them with
// Wine's own).
static std::string program_error_lines(const TestFolder& folder)
{
    std::istringstream log(read_file(folder.root / "wine.log"));
    std::string lines;
    for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("hinarekota: ", 0) == 0) lines += line + "\n";
    }
    return lines;
}

RunningProgram start_main_window(const TestFolder& folder)
{
    RunningProgram running;
    running.process = start_program(folder);
    std::vector<std::string> ids;
    // A program that cannot show its window says so on the standard error, and in a box that
    // waits for an answer when one can be shown: no need to wait on then.
    wait_until(
        [&] {
            ids = visible_windows(MAIN_WINDOW_NAME);
            // Two matching windows alone do not end the wait. is_running also collects an ended
            // process, which sets the exit_code printed below.
            return ids.size() == 1 || !is_running(running.process) || !program_error_lines(folder).empty();
        },
        WINDOW_WAIT);
    running.window = ids.size() == 1 ? ids[0] : "";
    if (!running.window.empty()) return running;
    // Such a program ends at once when no box can be shown either.
    wait_for_exit(running.process, 5);
    std::vector<std::string> titles;
    for (const std::string& id : visible_windows(".*")) titles.push_back(window_title(id));
    screenshot("root", (folder.root / "no-main-window.png").string());
    ADD_FAILURE() << "no main window appeared; the process "
                  << (is_running(running.process) ? "runs" : "has ended with " + std::to_string(running.process.exit_code))
                  << "; it wrote to the standard error:\n" << program_error_lines(folder)
                  << "windows: " << testing::PrintToString(titles)
                  << "; message boxes: " << testing::PrintToString(message_boxes())
                  << "; Wine's log:\n" << read_file(folder.root / "wine.log");
    return running;
}

void click_read_button(const std::string& window)
{
    Geometry g = window_geometry(window);
    // Below the caption and the menu bar, the whole client area is the button.
    click_at(window, g.width / 2, g.height * 2 / 3);
}

void expect_title_becomes(const std::string& window, const std::string& expected, double seconds)
{
    std::string title;
    bool shown = wait_until([&] { return (title = window_title(window)) == expected; }, seconds);
    EXPECT_TRUE(shown) << "the title is \"" << title << "\", expected \"" << expected << "\"";
}

std::string order_file(const std::vector<int>& first)
{
    std::vector<int> cards = first;
    // For {5, 17} the order is 005, 017, 001 to 004, 006 and so on: 100 lines as long as `first`
    // holds distinct cards from 1 to 100.
    for (int card = 1; card <= 100; card++)
        if (std::find(first.begin(), first.end(), card) == first.end()) cards.push_back(card);
    std::string text;
    char line[8];
    for (int card : cards) {
        snprintf(line, sizeof line, "%03d\r\n", card);
        text += line;
    }
    return text;
}

std::vector<int> cards_of_order_file(const std::string& bytes)
{
    std::vector<int> cards;
    // Each record is 5 bytes, three digits and CR LF; a shorter rest at the end is dropped.
    for (size_t at = 0; at + 5 <= bytes.size(); at += 5) cards.push_back(atoi(bytes.substr(at, 3).c_str()));
    return cards;
}

CaptureAfter wait_for_capture(const TestFolder& folder, CaptureMark mark, size_t count, double seconds)
{
    CaptureAfter after;
    size_t last_size = 0;
    int unchanged = 0;
    wait_until(
        [&] {
            after = capture_after(folder.audio, mark);
            const std::vector<Sound>& sounds = after.sounds;
            size_t size = after.sound.samples.size();
            // 50 ms a look: 20 looks without growth make a second.
            unchanged = size == last_size ? unchanged + 1 : 0;
            last_size = size;
            // The samples of all channels are counted together, so they are divided down to
            // frames, the unit of last_loud.
            int64_t frames = after.sound.channels > 0 ? (int64_t)size / after.sound.channels : 0;
            // The count is tested first because back() needs a sound to look at, so `count` must
            // be 1 or more.
            return sounds.size() >= count && (frames > sounds.back().last_loud + 4410 || unchanged >= 20);
        },
        seconds);
    return after;
}

std::vector<Sound> wait_for_sounds(const TestFolder& folder, CaptureMark mark, size_t count, double seconds)
{
    return wait_for_capture(folder, mark, count, seconds).sounds;
}

std::string wait_for_message_box(const std::string& caption, const std::string& text, double seconds)
{
    std::string wanted = caption + "|" + text;
    std::vector<std::string> boxes;
    bool shown = wait_until(
        [&] {
            boxes = message_boxes();
            return std::find(boxes.begin(), boxes.end(), wanted) != boxes.end();
        },
        seconds);
    EXPECT_TRUE(shown) << "no message box \"" << wanted << "\"; shown: " << testing::PrintToString(boxes);
    if (!shown) return "";
    // The text counts only in the first wait; the window is found by its caption alone. Each of
    // the two waits may last `seconds`.
    std::string box = wait_for_window(exact_name(caption), seconds);
    EXPECT_NE(box, "") << "the message box \"" << caption << "\" has no window of its own";
    return box;
}
