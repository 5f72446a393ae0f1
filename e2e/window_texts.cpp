/*
 * Runs the helper program under Wine and builds records of windows, controls and list items from
 * the tab-separated lines it prints. Each call of desktop_windows, message_boxes or
 * read_button_text makes a new reading, while control_text, find_control and list_items search one
 * already taken. No reading is kept here between calls, so after a command such as
 * choose_list_item a test must read again to see its effect.
 */
#include "window_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "program_under_wine.h"
#include "run_tool.h"

#ifndef E2E_WINDOW_TEXTS_EXE
#error E2E_WINDOW_TEXTS_EXE must name the helper program
#endif

// The helper prints ids as signed decimals, so the message box text is matched by 65535, not by
// -1.
enum { READ_BUTTON = 1101, MESSAGE_BOX_TEXT = 0xffff };

// Undoes the escapes in one pass from the left, so an escaped backslash followed by t gives a
// backslash and a t, not a tab. A lone backslash at the end is kept.
static std::string unescaped(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

// Splits before unescaping, so a tab written as an escape inside a text never divides a field. The
// result has at least one field, even for an empty line, which lets callers read f[0] unchecked.
std::vector<std::string> helper_fields(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(unescaped(line.substr(start, tab - start)));
    // The rest after the last tab counts even when empty: a window line with no caption still has
    // its three fields.
    parts.push_back(unescaped(line.substr(start)));
    return parts;
}

// Wine's start of a process now and then fails before the program runs: it finds the page it
// shares with the wineserver taken ("failed to map the shared user data", about one start in
// several thousand, and a run of the tests makes thousands of these). Such a start is made again.
static bool wine_start_failed(const ToolResult& r)
{
    return r.status != 0 && r.errors.find("failed to map the shared user data") != std::string::npos;
}

ToolResult run_window_texts(const std::vector<std::string>& options)
{
    std::vector<std::string> argv = {"wine", E2E_WINDOW_TEXTS_EXE};
    argv.insert(argv.end(), options.begin(), options.end());
    ToolResult r;
    // After a third failed start the loop ends and the caller gets that start's status and errors.
    for (int start = 0; start < 3; start++) {
        r = run_tool_keeping_errors(argv, wine_environment());
        if (!wine_start_failed(r)) break;
    }
    return r;
}

std::vector<WindowTexts> desktop_windows()
{
    ToolResult r = run_window_texts({});
    fputs(r.errors.c_str(), stderr);
    EXPECT_EQ(r.status, 0) << "window_texts.exe failed";
    std::vector<WindowTexts> windows;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        // The helper's lines end in \r\n and getline takes off only the \n; a \r left on would
        // spoil the last field. One inside a text arrives escaped, so it is not lost here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f = helper_fields(line);
        if (f[0] == "window" && f.size() == 3) windows.push_back({f[1], f[2], {}});
        // The lines form a tree by their order alone: a control belongs to the last window read,
        // and an item, state, place or scroll line to the last control.
        if (f[0] == "control" && f.size() == 4 && !windows.empty())
            windows.back().controls.push_back({atoi(f[1].c_str()), f[2], f[3]});
        if (f[0] == "item" && f.size() == 5 && !windows.empty() && !windows.back().controls.empty())
            windows.back().controls.back().items.push_back({atoll(f[2].c_str()), f[3] == "1", f[4]});
        if (f[0] == "state" && f.size() == 4 && !windows.empty() && !windows.back().controls.empty() &&
            windows.back().controls.back().id == atoi(f[1].c_str())) {
            windows.back().controls.back().checked = f[2] == "1";
            windows.back().controls.back().read_only = f[3] == "1";
        }
        if (f[0] == "place" && f.size() == 5 && !windows.empty() && !windows.back().controls.empty()) {
            ControlText& control = windows.back().controls.back();
            control.left = atoi(f[1].c_str());
            control.top = atoi(f[2].c_str());
            control.width = atoi(f[3].c_str());
            control.height = atoi(f[4].c_str());
        }
        if (f[0] == "scroll" && f.size() == 4 && !windows.empty() && !windows.back().controls.empty()) {
            ControlText& control = windows.back().controls.back();
            control.scroll_position = atoi(f[1].c_str());
            control.scroll_min = atoi(f[2].c_str());
            control.scroll_max = atoi(f[3].c_str());
        }
    }
    return windows;
}

std::string control_text(const WindowTexts& window, int id)
{
    for (const ControlText& control : window.controls)
        if (control.id == id) return control.text;
    return "(no control " + std::to_string(id) + ")";
}

// The pointer leads into window.controls, so it must not outlive the window or a change to that
// vector.
const ControlText* find_control(const WindowTexts& window, int id)
{
    for (const ControlText& control : window.controls)
        if (control.id == id) return &control;
    return nullptr;
}

std::vector<ListItem> list_items(const WindowTexts& window, int id)
{
    for (const ControlText& control : window.controls)
        if (control.id == id) return control.items;
    return {};
}

bool choose_list_item(int id, long long data)
{
    // Started again when Wine died before the helper ran, as every reading of the windows is.
    ToolResult r = run_window_texts({"--choose-list-item", std::to_string(id), std::to_string(data)});
    fputs(r.errors.c_str(), stderr);
    return r.status == 0;
}

AppCommandAnswer send_app_command(int id, int command, bool to_window)
{
    const char* option = to_window ? "--window-app-command" : "--app-command";
    int status = run_window_texts({option, std::to_string(id), std::to_string(command)}).status;
    // Any status other than 0 and 2, a failed start of Wine included, counts as no control.
    return status == 0 ? APP_COMMAND_ANSWERED : status == 2 ? APP_COMMAND_UNANSWERED : APP_COMMAND_NO_CONTROL;
}

std::vector<std::string> message_boxes()
{
    std::vector<std::string> boxes;
    for (const WindowTexts& window : desktop_windows()) {
        if (window.class_name != "#32770") continue;
        for (const ControlText& control : window.controls)
            if (control.id == MESSAGE_BOX_TEXT) boxes.push_back(window.caption + "|" + control.text);
    }
    return boxes;
}

std::string read_button_text()
{
    // Matches only at the start of the caption. A main window without the button gives
    // control_text's "(no control 1101)", not "".
    for (const WindowTexts& window : desktop_windows())
        if (window.caption.rfind("ひなれこた (", 0) == 0) return control_text(window, READ_BUTTON);
    return "";
}

bool wine_desktop_ready()
{
    // Quiet: each try before the desktop is up would log that it got no display driver.
    std::vector<std::string> env = wine_environment();
    env.push_back("WINEDEBUG=-all");
    // Started just once, so a start that dies also reads as not ready.
    return run_tool({"wine", E2E_WINDOW_TEXTS_EXE, "--desktop-ready"}, env).status == 0;
}
