// The X display the program's windows appear on, driven as a person would through xdotool:
// finding windows by their title, reading titles, clicking, typing, and taking a screenshot.
// Window ids are X window ids in decimal, as xdotool prints them.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A regular expression that matches exactly `text` (for xdotool's --name).
std::string exact_name(const std::string& text);

// The visible windows whose title matches the regular expression (the root window left out).
std::vector<std::string> visible_windows(const std::string& name_regex);
// Waits up to `seconds` for exactly one such window and returns its id ("" on time-out).
std::string wait_for_window(const std::string& name_regex, double seconds);

// The window's title as UTF-8.
std::string window_title(const std::string& window);

struct Geometry {
    int x, y, width, height;
};
Geometry window_geometry(const std::string& window);

// A left click at a point of the window, in the window's own coordinates.
void click_at(const std::string& window, int x, int y);
// Gives the window the keyboard focus and types the keys (xdotool key names: "space",
// "Escape", "alt+s", "Return", ...), one after the other.
void press_keys(const std::string& window, const std::vector<std::string>& keys);

// Saves a picture of the window as a PNG file.
void screenshot(const std::string& window, const std::string& png_path);

// Calls `condition` every 50 ms until it holds or `seconds` have passed; its last answer.
bool wait_until(const std::function<bool()>& condition, double seconds);
