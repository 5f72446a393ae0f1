// Files and folders.
//
// Paths are the program's own Shift-JIS bytes, formed the Windows way (backslash separators);
// each implementation decodes them before use, so the 0x5C second byte of characters such as
// "ソ" or "表" is never taken for a separator.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Opens a file with an fopen mode ("rb", "wb", "r+b", ...); null on failure.
FILE* open_file(const char* path, const char* mode);
// Deletes a file; true when it is gone.
bool delete_file(const char* path);
// Creates a folder (its parent must exist); true when it exists afterwards.
bool make_folder(const char* path);
// 64-bit seek and position of an open file (fseek/ftell take a 32-bit long on Windows).
int file_seek(FILE* file, int64_t offset, int whence);
int64_t file_tell(FILE* file);

// True when a file or folder exists at the path.
bool path_exists(const char* path);

// Why the system refused to replace a file.
enum FileRefusal {
    FILE_REFUSED,      // any other reason: a folder stands there, the path is wrong, the disk ...
    FILE_IN_USE,       // another program holds it open without sharing (a sharing or lock violation)
    FILE_DENIED,       // access denied on a file that is neither a folder nor read-only
};
// Renames a file over another in one step: afterwards the target holds either its old or its
// new contents, never a mixture, even if the process is killed. True on success; otherwise
// *refusal (when given) says why.
bool replace_file(const char* from, const char* to, FileRefusal* refusal = nullptr);
// Waits this long before a file operation is tried again. On the window's thread the windows
// go on painting meanwhile (nothing else of theirs runs), so a short wait leaves them alive.
void wait_for_file(int milliseconds);
// Renames a folder; false when a file or folder of the new name exists or the system refuses.
bool rename_folder(const char* from, const char* to);
// Flushes an open file's data through to the disk. True on success.
bool sync_file(FILE* file);

struct FolderEntry {
    std::string name;  // Shift-JIS
    bool is_folder;    // a folder, or a link or junction that leads to one
    bool is_link;      // a symbolic link, junction or other reparse point
    // false when the system's name has no exact Shift-JIS form: name then only shows it, each
    // character without a form written as "<U+XXXX>", and names no file the program can open.
    bool exact = true;
};
// The entries of a folder in the order the file system gives them, without "." and "..".
// false (and no entries) when the folder cannot be searched.
bool list_folder(const char* folder, std::vector<FolderEntry>* entries);
