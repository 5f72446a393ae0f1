// The entry of the Windows program and its message loop.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "app/program.h"
#include "app/win32/dialogs_win32.h"
#include "platform/window.h"
#include "resources/resource.h"

void set_program_instance(HINSTANCE instance, int show_state);

// Offers a message to the accelerator table (Ctrl+K: read by kimariji). A key stands for an item
// of the main window's menu, so the command goes to the main window itself (the key's own
// window is the focused read button, which would ignore it) and only for keys typed into the
// main window, not into a tool window; and, like the menu, not while a step reads with the menu
// bar grayed. True when the message became a command.
static bool translate_accelerator(HACCEL accelerators, MSG* message)
{
    HWND window = (HWND)main_window();
    if (!accelerators || !window) return false;
    if (message->hwnd != window && !IsChild(window, message->hwnd)) return false;
    if (GetMenuState(GetMenu(window), 0, MF_BYPOSITION) & MF_GRAYED) return false;
    return TranslateAcceleratorW(window, accelerators, message) != 0;
}

bool run_message_loop(int* exit_code, std::string* failure)
{
    // Every message is offered to the accelerators first.
    HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU));
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) {
            *failure = "GetMessageW failed with error " + std::to_string(GetLastError());
            return false;
        }
        if (translate_accelerator(accelerators, &message)) continue;
        if (modeless_dialog_message(&message)) continue;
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
    // The up-down controls of the reading settings window and the studio's level meter.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    return run_program();
}
