// The main window's place as the player left it, and its smallest size.
#include "app/main_window_place.h"

#include <string>

#include "app/commands.h"
#include "app/display_scale.h"
#include "platform/window.h"
#include "settings/config_file.h"

// Where the window was once shown, to tell at the end whether the player moved it.
static WindowPlacement g_opening_place;

// The largest width or height a line may give, and the farthest a corner may lie from the origin:
// beyond any desktop, so a larger figure is a damaged line.
static const long PLACE_LIMIT = 100000;

// Reads one field: an optional '-' and up to six digits, then ',' or the end. Advances *at.
static bool read_field(const std::string& text, size_t* at, long* value)
{
    size_t i = *at;
    bool negative = i < text.size() && text[i] == '-';
    if (negative) i++;
    size_t digits = i;
    long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        if (i - digits >= 6) return false;
        magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (i == digits) return false;
    if (i < text.size() && text[i] != ',') return false;
    *value = negative ? -magnitude : magnitude;
    *at = i < text.size() ? i + 1 : i;
    return true;
}

bool parse_window_place(const std::string& text, WindowPlacement* place)
{
    long fields[5];
    size_t at = 0;
    for (long& field : fields) {
        if (at >= text.size() || !read_field(text, &at, &field)) return false;
    }
    // Nothing may follow the fifth field, not even a comma.
    if (at != text.size() || text.back() == ',') return false;
    long left = fields[0], top = fields[1], width = fields[2], height = fields[3];
    if (width < 1 || height < 1 || width > PLACE_LIMIT || height > PLACE_LIMIT) return false;
    if (left < -PLACE_LIMIT || left > PLACE_LIMIT || top < -PLACE_LIMIT || top > PLACE_LIMIT) return false;
    if (fields[4] != 0 && fields[4] != 1) return false;
    place->normal = {int(left), int(top), int(left + width), int(top + height)};
    place->maximised = fields[4] == 1;
    return true;
}

std::string format_window_place(const WindowPlacement& place)
{
    const WindowRect& r = place.normal;
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top) + "," + (place.maximised ? "1" : "0");
}

bool open_main_window_place(const std::string& line)
{
    WindowPlacement place;
    if (line.empty() || !parse_window_place(line, &place)) return false;
    // A monitor unplugged since: the window opens where it always did, on the primary monitor.
    if (!rect_on_monitor(place.normal)) return false;
    set_window_placement(main_window(), place.normal);
    return place.maximised;
}

void remember_opening_place() { g_opening_place = window_placement(main_window()); }

bool keep_main_window_place()
{
    WindowPlacement now = window_placement(main_window());
    // Compared as the line would say it: what the line cannot tell apart is no change.
    if (format_window_place(now) == format_window_place(g_opening_place)) return false;
    return save_setting(MAIN_WINDOW_KEY, format_window_place(now));
}

int minimum_client_height(int dpi)
{
    int readable = scaled_pixels(16, dpi);
    int margin = scaled_pixels(8, dpi);
    // The font grows in steps with the height: the first height whose font is readable and fits.
    int height = 1;
    while (height < 4096 && (button_font_height_at_dpi(height, dpi) < readable || button_font_height_at_dpi(height, dpi) + margin > height))
        height++;
    return height;
}

int minimum_client_width(int menu_bar_width, int read_text_width, int dpi)
{
    int text = read_text_width + scaled_pixels(16, dpi);
    return menu_bar_width > text ? menu_bar_width : text;
}
