// Running the Linux tools the end-to-end tests drive the program with (xdotool, wine, import).
#pragma once

#include <string>
#include <vector>

// The outcome of a tool run: its exit status (-1 when it could not be started or was killed),
// everything it wrote to its standard output, and its standard error when that was kept.
struct ToolResult {
    int status;
    std::string output;
    std::string errors = {};
};

// Runs argv[0] (looked up in PATH) with the given arguments and the test's environment plus
// `extra_env` ("NAME=value"; "NAME=" alone removes NAME), waits for it and collects its output.
// Its standard error goes to ours.
ToolResult run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {});
// As run_tool, with the standard error kept in `errors` in place of going to ours.
ToolResult run_tool_keeping_errors(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& extra_env = {});

// The environment of the test process changed by `extra_env` as run_tool does it, for a child
// that is started and left running.
std::vector<std::string> child_environment(const std::vector<std::string>& extra_env);

// Starts argv[0] with that environment, its standard output and error going to `log_path`
// (appended), and returns its process id without waiting; -1 on failure.
int start_tool(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
               const std::string& log_path);
