// The entry of the Windows program and its message loop.
#include <windows.h>

#include <string>

#include "app/program.h"
#include "platform/platform.h"
#include "resources/resource.h"

void set_program_instance(HINSTANCE instance, int show_state);

bool run_message_loop(int* exit_code, std::string* failure)
{
    // The program defines no accelerator table: the handle stays null and nothing is translated,
    // but every message is still offered to it first.
    HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU));
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) {
            *failure = "GetMessageW failed with error " + std::to_string(GetLastError());
            return false;
        }
        if (accelerators && TranslateAcceleratorW(message.hwnd, accelerators, &message)) continue;
        // Dialog keys (the space bar on the read button, Esc) for the main window only.
        HWND window = (HWND)main_window();
        if (window && IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    *exit_code = (int)message.wParam;
    return true;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
    set_program_instance(instance, show);
    return run_program();
}
