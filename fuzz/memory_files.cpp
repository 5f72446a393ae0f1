// Files and folders of the platform layer, held in memory for the fuzz targets. Paths are
// compared as the program's bytes; an open stream keeps its file's bytes alive when the path is
// deleted or renamed over, as on Linux.
#include "memory_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "platform/files.h"

// The path map and the open streams share one string, so bytes written through a stream are seen
// by every other holder.
typedef std::shared_ptr<std::string> FileBytes;

static std::map<std::string, FileBytes> g_memory_files;
// Only make_folder adds entries here. Creating a file does not record its parent folder, and
// list_folder fails for a parent that was never made.
static std::set<std::string> g_memory_folders;

// One open stream: its file's bytes and the position, with the rights of its mode.
struct MemoryStream {
    FileBytes bytes;
    // Never negative, but it may lie past the end of the bytes after a seek.
    int64_t position;
    bool readable, writable, append;
};

void memory_files_clear()
{
    g_memory_files.clear();
    g_memory_folders.clear();
}

void memory_file_put(const std::string& path, const void* bytes, size_t size)
{
    // A new string replaces the old one instead of overwriting it, so streams already open go on
    // reading the earlier contents.
    g_memory_files[path] = std::make_shared<std::string>((const char*)bytes, size);
}

bool memory_file_get(const std::string& path, std::string* contents)
{
    auto found = g_memory_files.find(path);
    if (found == g_memory_files.end()) return false;
    *contents = *found->second;
    return true;
}

static ssize_t stream_read(void* cookie, char* buffer, size_t size)
{
    MemoryStream* s = (MemoryStream*)cookie;
    if (!s->readable) {
        errno = EBADF;
        return -1;
    }
    int64_t length = int64_t(s->bytes->size());
    // This also covers a position past the end, where the subtraction below would turn into a huge
    // size. With 10 bytes, position 7 and a request for 8, n is 3.
    if (s->position >= length) return 0;
    size_t n = size_t(length - s->position) < size ? size_t(length - s->position) : size;
    memcpy(buffer, s->bytes->data() + s->position, n);
    s->position += int64_t(n);
    return ssize_t(n);
}

static ssize_t stream_write(void* cookie, const char* buffer, size_t size)
{
    MemoryStream* s = (MemoryStream*)cookie;
    if (!s->writable) {
        errno = EBADF;
        return -1;
    }
    // In append mode each write goes to the current end, whatever an earlier seek set.
    if (s->append) s->position = int64_t(s->bytes->size());
    // A write past the end fills the gap with zeros, as a seek beyond the end of a file does.
    if (size_t(s->position) + size > s->bytes->size()) s->bytes->resize(size_t(s->position) + size, '\0');
    // The address is taken after the resize, which may move the buffer. Writing 3 bytes at
    // position 6 of a 4-byte file has by now grown it to 9, with bytes 4 and 5 zero.
    memcpy(&(*s->bytes)[size_t(s->position)], buffer, size);
    s->position += int64_t(size);
    return ssize_t(size);
}

static int stream_seek(void* cookie, off64_t* offset, int whence)
{
    MemoryStream* s = (MemoryStream*)cookie;
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->position : int64_t(s->bytes->size());
    int64_t target = base + int64_t(*offset);
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    // The position changes only once the target is known to be valid, and fopencookie expects the
    // new position back through offset.
    s->position = target;
    *offset = target;
    return 0;
}

static int stream_close(void* cookie)
{
    delete (MemoryStream*)cookie;
    return 0;
}

FILE* open_file(const char* path, const char* mode)
{
    bool plus = strchr(mode, '+') != nullptr;
    auto found = g_memory_files.find(path);
    FileBytes bytes;
    if (mode[0] == 'r') {
        if (found == g_memory_files.end()) {
            errno = ENOENT;
            return nullptr;
        }
        bytes = found->second;
    } else if (mode[0] == 'w' || mode[0] == 'a') {
        // Mode w puts a fresh string in the map instead of truncating the old one, which streams
        // already open may still hold. Mode a reuses existing bytes.
        if (found == g_memory_files.end() || mode[0] == 'w') {
            bytes = std::make_shared<std::string>();
            g_memory_files[path] = bytes;
        } else {
            bytes = found->second;
        }
    } else {
        errno = EINVAL;
        return nullptr;
    }
    MemoryStream* s = new MemoryStream{bytes, 0, mode[0] == 'r' || plus, mode[0] != 'r' || plus, mode[0] == 'a'};
    cookie_io_functions_t functions = {stream_read, stream_write, stream_seek, stream_close};
    FILE* file = fopencookie(s, mode, functions);
    // Without a FILE there is no fclose to run stream_close, so the cookie is freed here.
    if (!file) delete s;
    return file;
}

bool delete_file(const char* path)
{
    g_memory_files.erase(path);
    return true;
}

bool make_folder(const char* path)
{
    g_memory_folders.insert(path);
    return true;
}

int file_seek(FILE* file, int64_t offset, int whence) { return fseeko(file, (off_t)offset, whence); }

int64_t file_tell(FILE* file) { return (int64_t)ftello(file); }

bool path_exists(const char* path) { return g_memory_files.count(path) || g_memory_folders.count(path); }

bool replace_file(const char* from, const char* to, FileRefusal* refusal)
{
    auto found = g_memory_files.find(from);
    if (found == g_memory_files.end()) {
        if (refusal) *refusal = FILE_REFUSED;
        return false;
    }
    FileBytes bytes = found->second;
    g_memory_files.erase(found);
    g_memory_files[to] = bytes;
    return true;
}

// Files in memory are never held by another program: nothing to wait for.
void wait_for_file(int) {}

// Flushing hands stdio's buffered bytes to stream_write; until then memory_file_get may not see
// them.
bool sync_file(FILE* file) { return fflush(file) == 0; }

bool list_folder(const char* folder, std::vector<FolderEntry>* entries)
{
    // The list is emptied even when the folder is unknown. Otherwise files come first, then
    // folders, each group in path order.
    entries->clear();
    std::string prefix = std::string(folder) + "\\";
    if (!g_memory_folders.count(folder)) return false;
    // A direct child is a path under the folder with no further real separator.
    auto child = [&](const std::string& path) -> const char* {
        if (path.compare(0, prefix.size(), prefix) != 0) return nullptr;
        const char* name = path.c_str() + prefix.size();
        return last_backslash(name) < 0 && *name ? name : nullptr;
    };
    for (const auto& file : g_memory_files)
        if (const char* name = child(file.first)) entries->push_back({name, false, false});
    for (const std::string& sub : g_memory_folders)
        if (const char* name = child(sub)) entries->push_back({name, true, false});
    return true;
}
