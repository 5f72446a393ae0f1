#include "x11_desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "run_tool.h"

std::string exact_name(const std::string& text)
{
    std::string regex = "^";
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) regex += '\\';
        regex += c;
    }
    return regex + "$";
}

static std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The root window, which matches an empty title.
static const std::string& root_window()
{
    static std::string root;
    if (root.empty()) {
        std::istringstream words(run_tool({"xwininfo", "-root"}).output);
        for (std::string word; words >> word;)
            if (word.rfind("0x", 0) == 0) {
                root = std::to_string(std::stoul(word, nullptr, 16));
                break;
            }
    }
    return root;
}

// xdotool's search walks the whole tree of windows, and when a window closes under it (a box
// going away, another program's window) it dies of the X error, having printed nothing. Such a
// search says nothing of the windows sought, and is made again until one walks the tree whole:
// taken as "none", it would let a check that a window has closed pass with the window still
// open. Windows close in bursts (Wine ending takes all of its windows away), so the searches go
// on for some seconds rather than some times.
std::vector<std::string> visible_windows(const std::string& name_regex)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int died = 0;
    for (;;) {
        ToolResult r = run_tool_keeping_errors({"xdotool", "search", "--onlyvisible", "--name", name_regex});
        if (r.errors.find("X Error") == std::string::npos) {
            std::cerr << r.errors;
            std::vector<std::string> ids;
            std::istringstream lines(r.output);
            for (std::string id; lines >> id;)
                if (id != root_window()) ids.push_back(id);
            return ids;
        }
        died++;
        if (std::chrono::steady_clock::now() > give_up) break;
    }
    ADD_FAILURE() << "xdotool's search for \"" << name_regex << "\" died of an X error " << died
                  << " times in a row, for 10 s";
    return {};
}

std::string wait_for_window(const std::string& name_regex, double seconds)
{
    std::vector<std::string> ids;
    wait_until([&] { return (ids = visible_windows(name_regex)).size() == 1; }, seconds);
    return ids.size() == 1 ? ids[0] : "";
}

std::string window_title(const std::string& window)
{
    return trimmed(run_tool({"xdotool", "getwindowname", window}).output);
}

Geometry window_geometry(const std::string& window)
{
    Geometry g = {0, 0, 0, 0};
    std::istringstream lines(run_tool({"xdotool", "getwindowgeometry", "--shell", window}).output);
    for (std::string line; std::getline(lines, line);) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        int value = atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

void click_at(const std::string& window, int x, int y)
{
    ToolResult r = run_tool({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                             "click", "1"});
    EXPECT_EQ(r.status, 0) << "xdotool could not click in window " << window;
}

void press_keys(const std::string& window, const std::vector<std::string>& keys)
{
    std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", window, "key", "--delay", "100"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    ToolResult r = run_tool(argv);
    EXPECT_EQ(r.status, 0) << "xdotool could not type into window " << window;
}

void screenshot(const std::string& window, const std::string& png_path)
{
    ToolResult r = run_tool({"import", "-window", window, png_path});
    EXPECT_EQ(r.status, 0) << "import could not take a picture of window " << window;
}

bool wait_until(const std::function<bool()>& condition, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
