// Sizes in pixels at a monitor's DPI.
#include "app/display_scale.h"

#include "app/commands.h"

// 96 DPI: the scale at which the program's sizes are written.
static const int BASE_DPI = 96;

// The DPI to count with: an unknown one is 96.
static int known_dpi(int dpi) { return dpi > 0 ? dpi : BASE_DPI; }

int scaled_pixels(int pixels, int dpi)
{
    // Rounded half away from zero, as MulDiv does; 64 bits so that no size overflows.
    const long long product = (long long)pixels * known_dpi(dpi);
    const long long half = BASE_DPI / 2;
    return int(product >= 0 ? (product + half) / BASE_DPI : -((-product + half) / BASE_DPI));
}

int button_font_height_at_dpi(int client_height, int dpi)
{
    // Truncated, so that a window reaches a step at the same size as at 96 DPI and no sooner.
    const int at_base = int((long long)client_height * BASE_DPI / known_dpi(dpi));
    return scaled_pixels(button_font_height(at_base), dpi);
}

int studio_verse_font_height(int dpi)
{
    // A point is 1/72 inch: the template's 9 points are 12 pixels at 96 DPI.
    const int points = 9;
    return -3 * int(((long long)points * known_dpi(dpi) + 36) / 72);
}
