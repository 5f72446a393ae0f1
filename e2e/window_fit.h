// Whether the texts of the program's windows fit in their controls, read through
// `window_texts.exe --fit` (see window_fit_win32.cpp: each text measured with the font the
// control is drawn in, at the desktop's DPI).
#pragma once

#include <string>
#include <vector>

struct FitControl {
    int id;
    std::string class_name, text;            // UTF-8
    int left, top, width, height;            // from the window's corner
    int text_width, text_height;             // 0 x 0: the control draws no text of its own
    int room_width, room_height;             // the part of the control its text is drawn in
};

struct FitWindow {
    std::string class_name, caption, font;  // font: "FACE HEIGHTpx"
    int dpi = 0;
    int client_left = 0, client_top = 0, client_width = 0, client_height = 0;
    int menu_bar_height = 0, menu_line_height = 0;  // 0: no menu bar
    std::vector<FitControl> controls;
};

// Every visible top-level window of the Wine desktop, measured.
std::vector<FitWindow> fit_windows();

// One thing that does not fit.
struct FitFinding {
    std::string where;   // the window's caption, and the control's class, id and text
    std::string kind;    // "text" (wider or taller than its room), "outside" (the window's
                         // client area), "menu bar" (more than one line)
    std::string detail;  // the sizes, in pixels, and the font
};

// What does not fit in the window: a text wider or taller than its control's room, a control
// lying outside the window's client area, a menu bar of more than one line. None when
// everything fits.
std::vector<FitFinding> fit_findings(const FitWindow& window);
