// The process, the tick count, the main window's timers, its menu bar and the standard error on
// Windows.
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/process.h"
#include "platform/win32_text.h"
#include "platform/window.h"

static HANDLE g_single_instance;

void destroy_main_window()
{
    HWND window = (HWND)main_window();
    if (!window) return;
    EndDialog(window, 0);
    DestroyWindow(window);
}

void end_process(int code) { ExitProcess((UINT)code); }

uint32_t tick_count() { return GetTickCount(); }

void start_timer(int id, uint32_t milliseconds) { SetTimer((HWND)main_window(), (UINT_PTR)id, milliseconds, nullptr); }

void kill_timer(int id) { KillTimer((HWND)main_window(), (UINT_PTR)id); }

void menu_bar_enable(bool enabled)
{
    HWND window = (HWND)main_window();
    HMENU menu = window ? GetMenu(window) : nullptr;
    if (!menu) return;
    // Position by position until there is none: the whole state is set, enabled or grayed.
    for (UINT position = 0;; position++) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        info.fState = enabled ? MFS_ENABLED : MFS_GRAYED;
        if (!SetMenuItemInfoW(menu, position, TRUE, &info)) break;
    }
}

std::string executable_file_name()
{
    std::wstring name(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, name.data(), (DWORD)name.size());
    if (length == 0 || length >= name.size()) return std::string();
    name.resize(length);
    // A name with a character that has no Shift-JIS form cannot be a path of the program.
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, name.data(), (int)name.size(), nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy) return std::string();
    return wide_to_sjis(name);
}

bool set_current_folder(const char* folder) { return SetCurrentDirectoryW(sjis_to_wide(folder).c_str()); }

bool open_document(const char* path)
{
    // Values above 32 mean success.
    HINSTANCE started = ShellExecuteW(nullptr, L"open", sjis_to_wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return (INT_PTR)started > 32;
}

bool acquire_single_instance(const char* name)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, sjis_to_wide(name).c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    g_single_instance = mutex;
    return true;
}

void release_single_instance()
{
    if (g_single_instance) CloseHandle(g_single_instance);
    g_single_instance = nullptr;
}

void write_error_line(const char* line)
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    std::wstring wide = sjis_to_wide(line ? line : "") + L"\r\n";
    // A console takes UTF-16 and shows it in its own font, whatever its code page.
    DWORD mode, written;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, wide.data(), (DWORD)wide.size(), &written, nullptr);
        return;
    }
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return;
    std::string utf8((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), utf8.data(), n, nullptr, nullptr);
    WriteFile(error, utf8.data(), (DWORD)utf8.size(), &written, nullptr);
}
