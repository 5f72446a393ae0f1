// What fit_findings calls a text that does not fit, a control outside its window and a menu bar
// that wraps, on measurements made up here (no Wine needed).
#include <gtest/gtest.h>

#include "window_fit.h"

namespace {

// A 200 x 100 client area 3 px right of and 25 px below the window's corner, no menu bar.
FitWindow window_with(const FitControl& control)
{
    FitWindow w;
    w.caption = "窓";
    w.dpi = 144;
    w.client_left = 3;
    w.client_top = 25;
    w.client_width = 200;
    w.client_height = 100;
    w.controls = {control};
    return w;
}

}  // namespace

TEST(WindowFit, FindsTextsWiderOrTallerThanTheirRoomAndControlsOutsideTheWindow)
{
    struct Case {
        const char* what;
        FitControl control;
        std::vector<std::string> kinds;
    } cases[] = {
        {"fits", {1, "Button", "OK", 10, 30, 80, 24, 20, 18, 74, 18}, {}},
        {"exactly as wide as its room", {1, "Button", "OK", 10, 30, 80, 24, 74, 18, 74, 18}, {}},
        {"one pixel too wide", {1, "Button", "OK", 10, 30, 80, 24, 75, 18, 74, 18}, {"text"}},
        {"a wrapped text one line too tall", {2, "Static", "長い説明", 10, 30, 80, 20, 60, 36, 80, 20}, {"text"}},
        {"no text of its own", {3, "Edit", "", 10, 30, 80, 24, 0, 0, -6, -6}, {}},
        {"right edge past the client area", {4, "Static", "a", 150, 30, 54, 20, 8, 18, 54, 20}, {"outside"}},
        {"above the client area (on the caption)", {4, "Static", "a", 10, 20, 50, 20, 8, 18, 50, 20}, {"outside"}},
        {"bottom edge on the client area's last row", {4, "Static", "a", 10, 105, 50, 20, 8, 18, 50, 20}, {}},
        {"too wide and outside", {5, "Button", "取り込み...", 190, 30, 40, 20, 60, 18, 34, 14}, {"text", "outside"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> kinds;
        for (const FitFinding& f : fit_findings(window_with(c.control))) kinds.push_back(f.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

TEST(WindowFit, FindsAMenuBarOfMoreThanOneLine)
{
    FitWindow w = window_with({1101, "Button", "詠む", 3, 45, 200, 80, 60, 40, 190, 70});
    w.client_top = 45;
    w.menu_line_height = 20;
    for (int height : {20, 21, 39}) {
        w.menu_bar_height = height;
        EXPECT_TRUE(fit_findings(w).empty()) << height;
    }
    w.menu_bar_height = 40;
    ASSERT_EQ(fit_findings(w).size(), 1u);
    EXPECT_EQ(fit_findings(w)[0].kind, "menu bar");
    EXPECT_EQ(fit_findings(w)[0].detail, "40 px high, a line 20 px, at 144 dpi");
}
