// window_texts.exe: a small Windows console program that the end-to-end tests run in the same
// Wine prefix as the program under test, to read what X cannot tell them: the texts of the
// controls inside a window (the read button, the text of a message box).
// Prints one line per visible top-level window of the desktop and one per control inside it,
// as UTF-8, fields separated by tabs:
//   window <TAB> class <TAB> caption
//   control <TAB> id <TAB> class <TAB> text
// Tabs, line ends and backslashes inside texts are written as \t, \r, \n and \\.
// With --desktop-ready it only tells, by its exit code, whether Wine's desktop is up.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

// A window text as escaped UTF-8.
static std::string field(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? (size_t)size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
    utf8.resize(strlen(utf8.c_str()));
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

// The whole text, however long (the report of an audio check runs to tens of thousands of
// characters).
static std::string text_of(HWND window)
{
    std::wstring text((size_t)GetWindowTextLengthW(window) + 4096, L'\0');
    GetWindowTextW(window, &text[0], (int)text.size());
    return field(text.c_str());
}

static std::string class_of(HWND window)
{
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return field(name);
}

static BOOL CALLBACK print_control(HWND control, LPARAM)
{
    printf("control\t%d\t%s\t%s\n", GetDlgCtrlID(control), class_of(control).c_str(), text_of(control).c_str());
    return TRUE;
}

static BOOL CALLBACK print_window(HWND window, LPARAM)
{
    if (!IsWindowVisible(window)) return TRUE;
    printf("window\t%s\t%s\n", class_of(window).c_str(), text_of(window).c_str());
    EnumChildWindows(window, print_control, 0);
    return TRUE;
}

// Whether this process can make a top-level window. Wine chooses a process's display driver
// once, from its session's desktop process; a process started before that has come up gets none.
static bool can_make_window()
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!window) return false;
    DestroyWindow(window);
    return true;
}

// With "--desktop-ready": exit code 0 when a window can be made, 1 when not, and nothing printed.
int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "--desktop-ready") == 0) return can_make_window() ? 0 : 1;
    EnumWindows(print_window, 0);
    fflush(stdout);
    return 0;
}
