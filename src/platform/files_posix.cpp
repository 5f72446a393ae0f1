// Files and folders on Linux: Shift-JIS paths become UTF-8, and backslashes (now only real
// separators, since the text is decoded first) become slashes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/headless/files.h"
#include "platform/posix_text.h"
#include "platform/text.h"

// Carries out the program's file operations through POSIX calls. Paths pass through native_path on
// their way in, with null treated as an empty path; list_folder converts names the other way and
// marks those that Shift-JIS cannot hold exactly, since such a name would not lead back to its
// file.
static std::string native_path(const char* path)
{
    std::string p = sjis_to_utf8(path ? path : "");
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

FILE* open_file(const char* path, const char* mode) { return fopen(native_path(path).c_str(), mode); }

// A file that was already absent counts as deleted.
bool delete_file(const char* path) { return unlink(native_path(path).c_str()) == 0 || errno == ENOENT; }

// A folder that already exists counts as success, a plain file of that name does not. Missing
// parent folders are not created.
bool make_folder(const char* path)
{
    std::string p = native_path(path);
    struct stat st;
    return mkdir(p.c_str(), 0777) == 0 || (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

int file_seek(FILE* file, int64_t offset, int whence) { return fseeko(file, (off_t)offset, whence); }

int64_t file_tell(FILE* file) { return (int64_t)ftello(file); }

bool path_exists(const char* path)
{
    struct stat st;
    return stat(native_path(path).c_str(), &st) == 0;
}

// The refusals the tests have asked for (headless_refuse_replace), and what was tried since.
static int g_refusals_left;
static FileRefusal g_scripted_refusal;
static bool g_scripted;
static std::vector<std::string> g_replace_log;

// The export's worker saves beside the window's thread: the script and its log are shared.
static std::mutex g_script_lock;

void headless_refuse_replace(int times, FileRefusal refusal)
{
    std::lock_guard<std::mutex> hold(g_script_lock);
    g_refusals_left = times;
    g_scripted_refusal = refusal;
    g_scripted = times > 0;
    g_replace_log.clear();
}

const std::vector<std::string>& headless_replace_log() { return g_replace_log; }

bool replace_file(const char* from, const char* to, FileRefusal* refusal)
{
    FileRefusal why = FILE_REFUSED;
    bool ok = false;
    bool refused = false;
    {
        // Only a scripted test keeps a log: every other save would make it grow without end.
        std::lock_guard<std::mutex> hold(g_script_lock);
        if (g_scripted) g_replace_log.push_back("replace");
        if (g_refusals_left > 0) {
            g_refusals_left--;
            why = g_scripted_refusal;
            refused = true;
        }
    }
    if (!refused) {
        ok = rename(native_path(from).c_str(), native_path(to).c_str()) == 0;
        // A busy target (a mount point) is the nearest Linux has to a file held open.
        if (!ok && errno == EBUSY) why = FILE_IN_USE;
    }
    if (!ok && refusal) *refusal = why;
    return ok;
}

void wait_for_file(int milliseconds)
{
    bool scripted;
    {
        std::lock_guard<std::mutex> hold(g_script_lock);
        scripted = g_scripted;
        if (scripted) g_replace_log.push_back("wait " + std::to_string(milliseconds));
    }
    // Scripted refusals are answered at once: the tests follow the schedule, not the clock.
    if (!scripted) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool rename_folder(const char* from, const char* to)
{
    // rename() would put a folder over an empty one of the new name; Windows refuses that.
    return renameat2(AT_FDCWD, native_path(from).c_str(), AT_FDCWD, native_path(to).c_str(), RENAME_NOREPLACE) == 0;
}

// fflush must come first: fsync writes out only what has already left the stream's buffer.
bool sync_file(FILE* file) { return fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool list_folder(const char* folder, std::vector<FolderEntry>* entries)
{
    entries->clear();
    std::string dir = native_path(folder);
    DIR* search = opendir(dir.empty() ? "." : dir.c_str());
    if (!search) return false;
    while (dirent* entry = readdir(search)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string full = dir + "/" + name;
        struct stat st, lst;
        // stat follows links and lstat does not, so a link to a folder is marked as both, and a
        // dangling link only as a link.
        bool is_folder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        bool is_link = lstat(full.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
        std::string sjis;
        bool exact = utf8_to_sjis_exact(name, &sjis);
        entries->push_back({exact ? sjis : utf8_to_readable_sjis(name), is_folder, is_link, exact});
    }
    closedir(search);
    return true;
}
