// The sizes the program makes itself follow the monitor's DPI: a window of the same size on the
// screen shows the same read button and the same verse text at 100, 125, 150 and 200 %.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/display_scale.h"

// The client area grows with the scale, so the button's formula must be counted at 96 DPI: taken
// on the client height as it stands, 200 pixels at 200 % gave 74 (smaller than at 100 %), and
// scaled once more it gave 148.
TEST(DisplayScale, ReadButtonFontIsTheSameSizeOnTheScreenAtEveryScale)
{
    struct Case {
        int client_height, dpi, font;
    } cases[] = {
        // 100 %: the formula itself.
        {0, 96, 10}, {31, 96, 10}, {32, 96, 21}, {100, 96, 42}, {116, 96, 42},
        // 125 %: 145 pixels are 116 at 100 %; the steps at 32 and 64 pixels come at 40 and 80.
        {145, 120, 53}, {39, 120, 13}, {40, 120, 26}, {79, 120, 26}, {80, 120, 40},
        // 150 %.
        {174, 144, 63}, {95, 144, 32}, {96, 144, 48},
        // 200 %: twice the sizes at 100 %.
        {200, 192, 84}, {232, 192, 84}, {127, 192, 42}, {128, 192, 64}, {0, 192, 20},
        // An unknown DPI counts as 96; a negative height as 0.
        {100, 0, 42}, {-5, 144, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(button_font_height_at_dpi(c.client_height, c.dpi), c.font) << c.client_height << " at " << c.dpi;
}

TEST(DisplayScale, StudioVerseTextIsThreeTimesTheWindowsFontAtItsDpi)
{
    struct Case {
        int dpi, height;
    } cases[] = {{96, -36}, {120, -45}, {144, -54}, {192, -72}, {0, -36}};
    for (const Case& c : cases) EXPECT_EQ(studio_verse_font_height(c.dpi), c.height) << c.dpi;
}

TEST(DisplayScale, PixelsScaleRoundedToTheNearest)
{
    struct Case {
        int pixels, dpi, scaled;
    } cases[] = {{42, 120, 53}, {21, 120, 26}, {10, 144, 15}, {1, 144, 2}, {-10, 144, -15}, {7, 96, 7}, {7, -1, 7}};
    for (const Case& c : cases) EXPECT_EQ(scaled_pixels(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}
