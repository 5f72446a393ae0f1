// A helper that runs inside the program's Wine prefix and holds a file open as a virus scanner or
// a cloud drive's sync does: sharing reading and writing, but not deletion, so that nothing can
// be renamed over it while it is held.
//
//   hold_file.exe FILE NEW_FILE MILLISECONDS MARK
//
// Opens FILE, then makes MARK (an empty file) to say it holds it; waits until NEW_FILE appears
// (the new file the program's save writes beside FILE), holds FILE for MILLISECONDS more and
// lets go. Exit status 0 when all went so, 1 on wrong arguments, 2 when FILE cannot be opened,
// 3 when NEW_FILE does not appear within a minute.
#include <windows.h>

#include <cstdlib>
#include <string>

// Waits up to `seconds` for a file to exist, looking every millisecond.
static bool appears(const std::wstring& path, int seconds)
{
    for (int i = 0; i < seconds * 1000; i++) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(1);
    }
    return false;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5) return 1;
    std::wstring file = argv[1], new_file = argv[2], mark = argv[4];
    int milliseconds = _wtoi(argv[3]);
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 2;
    HANDLE said = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (said != INVALID_HANDLE_VALUE) CloseHandle(said);
    bool seen = appears(new_file, 60);
    if (seen) Sleep(milliseconds);
    CloseHandle(held);
    return seen ? 0 : 3;
}
