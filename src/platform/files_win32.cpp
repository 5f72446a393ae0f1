// Files and folders on Windows, through the wide-character calls so that Japanese names work
// on every system locale.
#include <windows.h>

#include <io.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/win32_text.h"

// Carries out the program's file operations on Shift-JIS paths, widening each path just before the
// system call and treating null as an empty one. list_folder narrows the names it finds and marks
// those that do not convert exactly, since such a name would not lead back to its file.
FILE* open_file(const char* path, const char* mode)
{
    std::wstring wmode = sjis_to_wide(mode ? mode : "");
    return _wfopen(sjis_to_wide(path ? path : "").c_str(), wmode.c_str());
}

bool delete_file(const char* path)
{
    std::wstring w = sjis_to_wide(path ? path : "");
    // A failed deletion still counts as success when nothing can be found under the name.
    return DeleteFileW(w.c_str()) || GetFileAttributesW(w.c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool make_folder(const char* path)
{
    std::wstring w = sjis_to_wide(path ? path : "");
    if (CreateDirectoryW(w.c_str(), nullptr)) return true;
    DWORD attr = GetFileAttributesW(w.c_str());
    // Only an existing folder makes up for the failed creation; a plain file of that name does
    // not.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

int file_seek(FILE* file, int64_t offset, int whence) { return _fseeki64(file, offset, whence); }

int64_t file_tell(FILE* file) { return _ftelli64(file); }

bool path_exists(const char* path)
{
    return GetFileAttributesW(sjis_to_wide(path ? path : "").c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Why MoveFileEx refused to put a file over the target.
static FileRefusal replace_refusal(DWORD error, const std::wstring& to)
{
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return FILE_IN_USE;
    if (error != ERROR_ACCESS_DENIED) return FILE_REFUSED;
    // A target held open without sharing deletion answers "access denied" as well; a folder or a
    // read-only file does so for good.
    DWORD attr = GetFileAttributesW(to.c_str());
    bool lasting = attr != INVALID_FILE_ATTRIBUTES && (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
    return lasting ? FILE_REFUSED : FILE_DENIED;
}

bool replace_file(const char* from, const char* to, FileRefusal* refusal)
{
    std::wstring wfrom = sjis_to_wide(from ? from : "");
    std::wstring wto = sjis_to_wide(to ? to : "");
    if (MoveFileExW(wfrom.c_str(), wto.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    FileRefusal why = replace_refusal(GetLastError(), wto);
    if (refusal) *refusal = why;
    return false;
}

void wait_for_file(int milliseconds)
{
    // Only paint messages are taken from the queue: the windows redraw, and no command or key can
    // run in the middle of the save that waits.
    DWORD end = GetTickCount() + (DWORD)milliseconds;
    for (;;) {
        DWORD now = GetTickCount();
        DWORD left = (int32_t)(end - now) > 0 ? end - now : 0;
        if (left == 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_PAINT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

bool rename_folder(const char* from, const char* to)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused.
    return MoveFileExW(sjis_to_wide(from ? from : "").c_str(), sjis_to_wide(to ? to : "").c_str(), 0);
}

// _commit writes out only what fflush has already handed to the system, hence the order.
bool sync_file(FILE* file) { return fflush(file) == 0 && _commit(_fileno(file)) == 0; }

bool list_folder(const char* folder, std::vector<FolderEntry>* entries)
{
    entries->clear();
    std::wstring pattern = sjis_to_wide(folder ? folder : "") + L"\\*";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    // FindFirstFileW has already delivered an entry, so the body runs before the next one is
    // fetched.
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::string sjis;
        bool exact = wide_to_sjis_exact(name, &sjis);
        entries->push_back({exact ? sjis : wide_to_readable_sjis(name),
                            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                            (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0, exact});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}
