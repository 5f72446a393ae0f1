// window_texts.exe --fit: whether each control's text fits in its control, for the tests of the
// program at every display scale. A control's font cannot be asked of another process (its font
// handle means nothing here), so the text is measured with the font the control is drawn in,
// made again in this process: for a window made from a dialog template of the program's exe,
// the template's FONT at the desktop's DPI; for any other window (a message box), the system's
// message font. Prints, for every visible top-level window:
//   window <TAB> class <TAB> caption <TAB> font face <TAB> font height in pixels <TAB> dpi
//   client <TAB> left <TAB> top <TAB> width <TAB> height     (the client area, from the window's
//                                                            corner)
//   menubar <TAB> height <TAB> one line's height              (for a window with a menu bar)
//   fit <TAB> id <TAB> class <TAB> text <TAB> left <TAB> top <TAB> width <TAB> height
//       <TAB> text width <TAB> text height <TAB> room width <TAB> room height
// one fit line per visible child control (place from the window's corner); the room is the part of the
// control its text is drawn in (a button's face inside its edges, a check box's beside its box,
// a group box's frame inside its indents), and the text's size is 0 x 0 for a control that draws
// no text of its own (an icon, an edit, a list, an owner-drawn button).
#include "window_fit_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The font of one dialog template and the ids of its controls.
struct DialogTemplate {
    std::wstring caption, face;
    int points = 0;
    std::vector<int> ids;
};

// Reads a name-or-ordinal field of a template; returns the pointer past it.
const WORD* skip_name(const WORD* p, std::wstring* text = nullptr)
{
    if (*p == 0xffff) return p + 2;
    const WORD* start = p;
    while (*p) p++;
    if (text) text->assign((const wchar_t*)start, (size_t)(p - start));
    return p + 1;
}

const WORD* align_dword(const WORD* p, const void* base)
{
    size_t offset = (size_t)((const BYTE*)p - (const BYTE*)base);
    return (const WORD*)((const BYTE*)base + ((offset + 3) & ~(size_t)3));
}

// The caption, font and control ids of a DIALOG or DIALOGEX template.
DialogTemplate parse_template(const void* data)
{
    DialogTemplate t;
    const WORD* p = (const WORD*)data;
    bool ex = p[0] == 1 && p[1] == 0xffff;
    DWORD style = ex ? *(const DWORD*)(p + 6) : *(const DWORD*)p;
    int count = ex ? p[8] : p[4];
    p += ex ? 13 : 9;
    p = skip_name(p);
    p = skip_name(p);
    p = skip_name(p, &t.caption);
    if (style & DS_SETFONT) {
        t.points = *p++;
        if (ex) p += 2;
        p = skip_name(p, &t.face);
    }
    for (int i = 0; i < count; i++) {
        p = align_dword(p, data);
        int id = ex ? (int)*(const DWORD*)(p + 10) : (int)p[8];
        t.ids.push_back(id & 0xffff);
        p += ex ? 12 : 9;
        p = skip_name(p);
        p = skip_name(p);
        // The control's creation data: its size counts its own size word in a DIALOG template,
        // not in a DIALOGEX one.
        WORD extra = *p;
        p = ex ? (const WORD*)((const BYTE*)(p + 1) + extra) : extra ? (const WORD*)((const BYTE*)p + extra) : p + 1;
    }
    return t;
}

BOOL CALLBACK add_template(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR list)
{
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data) ((std::vector<DialogTemplate>*)list)->push_back(parse_template(data));
    return TRUE;
}

// The dialog templates of the exe that made the window (none when it cannot be read).
std::vector<DialogTemplate> templates_of(HWND window)
{
    std::vector<DialogTemplate> list;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return list;
    wchar_t path[MAX_PATH * 2] = L"";
    DWORD size = MAX_PATH * 2;
    BOOL named = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    if (!named) return list;
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return list;
    EnumResourceNamesW(module, (LPCWSTR)RT_DIALOG, add_template, (LONG_PTR)&list);
    FreeLibrary(module);
    return list;
}

BOOL CALLBACK add_id(HWND control, LPARAM ids)
{
    if (GetParent(control) == GetAncestor(control, GA_ROOT))
        ((std::vector<int>*)ids)->push_back(GetDlgCtrlID(control) & 0xffff);
    return TRUE;
}

// The template the window was made from: the one holding every id of its own controls, the one
// with its caption first. Null when none holds them all (a message box, a system dialog).
const DialogTemplate* template_of(HWND window, const std::vector<DialogTemplate>& list)
{
    std::vector<int> ids;
    EnumChildWindows(window, add_id, (LPARAM)&ids);
    wchar_t caption[256] = L"";
    GetWindowTextW(window, caption, 256);
    const DialogTemplate* best = nullptr;
    for (const DialogTemplate& t : list) {
        if (ids.empty() || t.points == 0) continue;
        bool holds = true;
        for (int id : ids)
            if (id != 0xffff && std::find(t.ids.begin(), t.ids.end(), id) == t.ids.end()) holds = false;
        if (!holds) continue;
        if (!best || t.caption == caption) best = &t;
    }
    return best;
}

// The font the window's controls are drawn in, as this process makes it.
LOGFONTW font_of(HWND window, const std::vector<DialogTemplate>& list, int dpi)
{
    LOGFONTW font = {};
    const DialogTemplate* t = template_of(window, list);
    if (t) {
        font.lfHeight = -MulDiv(t->points, dpi, 72);
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, t->face.c_str(), LF_FACESIZE);
        return font;
    }
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont;
}

std::wstring text_of(HWND control)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return L"";
    std::wstring text((size_t)length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, (WPARAM)text.size(), (LPARAM)&text[0], SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(lstrlenW(text.c_str()));
    return text;
}

bool is_class(HWND control, const wchar_t* name)
{
    wchar_t own[32] = L"";
    GetClassNameW(control, own, 32);
    return lstrcmpiW(own, name) == 0;
}

// Whether the control draws its window text itself in the dialog's font.
bool draws_text(HWND control)
{
    LONG style = GetWindowLongW(control, GWL_STYLE);
    if (is_class(control, L"Button")) return (style & BS_TYPEMASK) != BS_OWNERDRAW;
    if (!is_class(control, L"Static")) return false;
    LONG kind = style & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP;
}

// Whether the control breaks its text into lines at its width.
bool wraps(HWND control)
{
    LONG style = GetWindowLongW(control, GWL_STYLE);
    if (is_class(control, L"Button")) return (style & BS_MULTILINE) != 0;
    LONG kind = style & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
}

// The part of the control its text is drawn in.
SIZE room_of(HWND control, int dpi)
{
    RECT client = {};
    GetClientRect(control, &client);
    SIZE room = {client.right, client.bottom};
    if (!is_class(control, L"Button")) return room;
    LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    int box = MulDiv(13, dpi, 96), gap = MulDiv(4, dpi, 96), edge = MulDiv(3, dpi, 96);
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
        type == BS_3STATE || type == BS_AUTO3STATE)
        room.cx -= box + gap;
    else if (type == BS_GROUPBOX)
        room.cx -= 2 * MulDiv(8, dpi, 96);
    else
        room.cx -= 2 * edge, room.cy -= 2 * edge;
    return room;
}

// The size of the text as the control draws it, in the font given; 0 x 0 for no text of its own.
SIZE text_size(HWND control, const std::wstring& text, HFONT font, SIZE room)
{
    SIZE size = {0, 0};
    if (text.empty() || !draws_text(control)) return size;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r = {0, 0, wraps(control) ? room.cx : 1 << 20, 0};
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (wraps(control) ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextW(dc, text.c_str(), (int)text.size(), &r, format);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    size.cx = r.right - r.left;
    size.cy = r.bottom - r.top;
    return size;
}

struct FitWindow {
    HWND window;
    HFONT font;
    int dpi;
};

BOOL CALLBACK print_fit_control(HWND control, LPARAM context)
{
    const FitWindow* w = (const FitWindow*)context;
    // A hidden control shows nothing to cut.
    if (!IsWindowVisible(control)) return TRUE;
    wchar_t name[64] = L"";
    GetClassNameW(control, name, 64);
    std::wstring text = text_of(control);
    RECT window = {}, place = {};
    GetWindowRect(w->window, &window);
    GetWindowRect(control, &place);
    SIZE room = room_of(control, w->dpi);
    SIZE size = text_size(control, text, w->font, room);
    printf("fit\t%d\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\n", GetDlgCtrlID(control), escaped_field(name).c_str(),
           escaped_field(text.c_str()).c_str(), place.left - window.left, place.top - window.top, place.right - place.left,
           place.bottom - place.top, size.cx, size.cy, room.cx, room.cy);
    return TRUE;
}

// For a window with a menu bar: the bar's height, from where the frame and caption end to where
// the client area begins, and the height of one line of it.
void print_menu_bar(HWND window)
{
    if (!GetMenu(window)) return;
    RECT outer = {}, frame = {0, 0, 0, 0};
    GetWindowRect(window, &outer);
    AdjustWindowRectEx(&frame, (DWORD)GetWindowLongW(window, GWL_STYLE), FALSE,
                       (DWORD)GetWindowLongW(window, GWL_EXSTYLE));
    POINT corner = {0, 0};
    ClientToScreen(window, &corner);
    printf("menubar\t%ld\t%d\n", corner.y - outer.top + frame.top, GetSystemMetrics(SM_CYMENU));
}

BOOL CALLBACK print_fit_window(HWND window, LPARAM)
{
    if (!IsWindowVisible(window)) return TRUE;
    HDC dc = GetDC(window);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    LOGFONTW font = font_of(window, templates_of(window), dpi);
    wchar_t name[64] = L"", caption[256] = L"";
    GetClassNameW(window, name, 64);
    GetWindowTextW(window, caption, 256);
    printf("window\t%s\t%s\t%s\t%ld\t%d\n", escaped_field(name).c_str(), escaped_field(caption).c_str(),
           escaped_field(font.lfFaceName).c_str(), font.lfHeight < 0 ? -font.lfHeight : font.lfHeight, dpi);
    RECT outer = {}, client = {};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT corner = {0, 0};
    ClientToScreen(window, &corner);
    printf("client\t%ld\t%ld\t%ld\t%ld\n", corner.x - outer.left, corner.y - outer.top, client.right, client.bottom);
    print_menu_bar(window);
    FitWindow context = {window, CreateFontIndirectW(&font), dpi};
    EnumChildWindows(window, print_fit_control, (LPARAM)&context);
    DeleteObject(context.font);
    return TRUE;
}

}  // namespace

void print_fit()
{
    EnumWindows(print_fit_window, 0);
    fflush(stdout);
}
