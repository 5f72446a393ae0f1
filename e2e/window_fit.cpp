/*
 * Runs the helper with --fit, parses its output into FitWindow records and judges them. A "window"
 * line opens a record, and the client, menubar and fit lines after it fill the latest one, so the
 * order of the output matters. fit_findings needs only a filled record and never starts the
 * helper, so it also works on made-up measurements.
 */
#include "window_fit.h"

#include <gtest/gtest.h>

#include <sstream>

#include "run_tool.h"
#include "window_texts.h"

// Gives 0 for a field that does not begin with a number.
static int number(const std::string& s) { return atoi(s.c_str()); }

// One "fit" line of the helper.
static FitControl control_of(const std::vector<std::string>& f)
{
    // f[0] is the "fit" tag, and the rest must stay in the order FitControl declares its members.
    // The caller has already checked that there are 12 fields.
    return {number(f[1]), f[2], f[3], number(f[4]), number(f[5]), number(f[6]), number(f[7]),
            number(f[8]), number(f[9]), number(f[10]), number(f[11])};
}

std::vector<FitWindow> fit_windows()
{
    ToolResult r = run_window_texts({"--fit"});
    EXPECT_EQ(r.status, 0) << "window_texts.exe --fit failed: " << r.errors;
    std::vector<FitWindow> windows;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        // getline removes only the \n, so a \r before it would stay in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f = helper_fields(line);
        if (f.size() == 6 && f[0] == "window") {
            FitWindow w;
            w.class_name = f[1];
            w.caption = f[2];
            w.font = f[3] + " " + f[4] + "px";
            w.dpi = number(f[5]);
            windows.push_back(w);
        }
        if (f.size() == 5 && f[0] == "client" && !windows.empty()) {
            windows.back().client_left = number(f[1]);
            windows.back().client_top = number(f[2]);
            windows.back().client_width = number(f[3]);
            windows.back().client_height = number(f[4]);
        }
        if (f.size() == 3 && f[0] == "menubar" && !windows.empty()) {
            windows.back().menu_bar_height = number(f[1]);
            windows.back().menu_line_height = number(f[2]);
        }
        if (f.size() == 12 && f[0] == "fit" && !windows.empty()) windows.back().controls.push_back(control_of(f));
    }
    return windows;
}

static std::string named(const FitWindow& w, const FitControl& c)
{
    return "\"" + w.caption + "\", " + c.class_name + " " + std::to_string(c.id) + " \"" + c.text + "\"";
}

static std::string px(int width, int height) { return std::to_string(width) + "x" + std::to_string(height) + " px"; }

std::vector<FitFinding> fit_findings(const FitWindow& w)
{
    std::vector<FitFinding> found;
    // Without the first test a window with no menu bar would be reported, as 0 >= 2 * 0. With a 20
    // px line, a 39 px bar still counts as one line and 40 px as two.
    if (w.menu_line_height > 0 && w.menu_bar_height >= 2 * w.menu_line_height)
        found.push_back({"\"" + w.caption + "\"", "menu bar",
                         std::to_string(w.menu_bar_height) + " px high, a line " + std::to_string(w.menu_line_height) +
                             " px, at " + std::to_string(w.dpi) + " dpi"});
    for (const FitControl& c : w.controls) {
        // A control without text of its own can have a negative room, and 0 > -6 would report it.
        bool has_text = c.text_width > 0 || c.text_height > 0;
        if (has_text && (c.text_width > c.room_width || c.text_height > c.room_height))
            found.push_back({named(w, c), "text",
                             px(c.text_width, c.text_height) + " in " + px(c.room_width, c.room_height) + " (" +
                                 w.font + " at " + std::to_string(w.dpi) + " dpi)"});
        // Both places count from the window's corner, and touching edges are inside: with the
        // client area at 25 and 100 px high, a control ending at 125 passes.
        bool inside = c.left >= w.client_left && c.top >= w.client_top &&
                      c.left + c.width <= w.client_left + w.client_width &&
                      c.top + c.height <= w.client_top + w.client_height;
        if (!inside)
            found.push_back({named(w, c), "outside",
                             px(c.width, c.height) + " at " + std::to_string(c.left - w.client_left) + "," +
                                 std::to_string(c.top - w.client_top) + " in a client area of " +
                                 px(w.client_width, w.client_height)});
    }
    return found;
}
