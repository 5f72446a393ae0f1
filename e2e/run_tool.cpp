/*
 * Runs child processes for the tests. Each start goes through spawn, which builds the environment
 * and redirects the standard streams. run adds a pipe, drains it to its end and then reaps the
 * child, and the two run_tool variants differ only in where standard error goes. start_tool
 * instead hands the child a log file and returns without waiting.
 */
#include "run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

std::vector<std::string> child_environment(const std::vector<std::string>& extra_env)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) env.push_back(*e);
    for (const std::string& change : extra_env) {
        // The name keeps its "=", so "PATH=" cannot match "PATHEXT=...". For "DISPLAY=:1" the name
        // is 8 characters of 10, so the entry is added; "DISPLAY=" is all name, so it only
        // removes.
        std::string name = change.substr(0, change.find('=') + 1);
        for (size_t i = 0; i < env.size();)
            if (env[i].compare(0, name.size(), name) == 0) env.erase(env.begin() + (long)i);
            else i++;
        if (change.size() > name.size()) env.push_back(change);
    }
    return env;
}

// The pointers lead into `strings`, which must outlive them unchanged; the closing null marks the
// end of the array for the spawn call.
static std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(&s[0]);
    p.push_back(nullptr);
    return p;
}

// Spawns with the standard output on `out_fd` and the standard error on `err_fd` (ours when -1).
static int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, int out_fd,
                 int err_fd)
{
    std::vector<std::string> args = argv, env = child_environment(extra_env);
    std::vector<char*> arg_p = pointers(args), env_p = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies on 1 and 2 stay open across the exec, while the originals, opened close-on-exec,
    // do not.
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    if (err_fd >= 0) posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_p.data(), env_p.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Everything left to read from `fd`, up to its end.
static std::string read_to_end(int fd)
{
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buf, (size_t)n);
    return text;
}

static ToolResult run(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, int err_fd)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {-1, ""};
    int pid = spawn(argv, extra_env, fds[1], err_fd);
    // Our copy of the write end must go first, or the read below would never see the end.
    close(fds[1]);
    // Read before waiting: a child that fills the pipe blocks until someone empties it.
    std::string output = read_to_end(fds[0]);
    close(fds[0]);
    if (pid < 0) return {-1, output};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

ToolResult run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env)
{
    return run(argv, extra_env, -1);
}

// The standard error goes to a file in memory, read once the tool has ended: a pipe of its own
// would have to be read beside the output's.
ToolResult run_tool_keeping_errors(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env)
{
    int err_fd = memfd_create("tool-errors", MFD_CLOEXEC);
    if (err_fd < 0) return {-1, ""};
    ToolResult r = run(argv, extra_env, err_fd);
    // The child wrote through the same file offset, which now stands at the end.
    lseek(err_fd, 0, SEEK_SET);
    r.errors = read_to_end(err_fd);
    close(err_fd);
    return r;
}

int start_tool(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
               const std::string& log_path)
{
    int fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    int pid = spawn(argv, extra_env, fd, fd);
    close(fd);
    return pid;
}
