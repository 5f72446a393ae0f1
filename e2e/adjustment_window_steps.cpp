#include "adjustment_window_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio_capture.h"
#include "program_steps.h"
#include "tool_window_steps.h"
#include "x11_desktop.h"

bool click_control(const std::string& window, const std::string& caption, int id, ClickPlace place)
{
    WindowTexts texts = tool_window_texts(caption);
    const ControlText* control = find_control(texts, id);
    EXPECT_NE(control, nullptr) << "\"" << caption << "\" shows no control " << id;
    if (!control) return false;
    int y = control->top + control->height / 2;
    int x = control->left + control->width / 2;
    // The arrows of a horizontal bar are about as wide as the bar is high.
    if (place == CLICK_RIGHT_ARROW) x = control->left + control->width - 4;
    if (place == CLICK_RIGHT_SHAFT) x = control->left + control->width - 3 * control->height;
    click_at(window, x, y);
    return true;
}

bool wait_for_control_text(const std::string& caption, int id, const std::string& expected)
{
    std::string shown;
    bool done = wait_until([&] { return (shown = control_text(tool_window_texts(caption), id)) == expected; }, WINDOW_WAIT);
    EXPECT_TRUE(done) << "control " << id << " of \"" << caption << "\" shows \"" << shown << "\", expected \"" << expected
                      << "\"";
    return done;
}

bool type_into_edit(const std::string& window, const std::string& caption, int id, const std::string& text)
{
    if (!click_control(window, caption, id)) return false;
    press_keys(window, {"End", "shift+Home"});
    type_into_tool_window(window, text);
    return wait_for_control_text(caption, id, text);
}

PlayedVerse played_verse(const TestFolder& folder, size_t n)
{
    PlayedVerse verse;
    std::vector<Sound> sounds = wait_for_sounds(folder, n, 1);
    std::vector<fs::path> files = capture_files(folder.audio);
    CapturedSound sound;
    EXPECT_FALSE(sounds.empty()) << "capture " << n << " holds no sound";
    if (sounds.empty() || files.size() <= n || !read_capture(files[n], &sound)) return verse;
    const Sound& first = sounds[0];
    double sum = 0;
    int crossings = 0;
    for (int64_t i = first.first_loud; i <= first.last_loud; i++) {
        double x = sound.samples[(size_t)i];
        sum += x * x;
        if (i > first.first_loud && sound.samples[(size_t)i - 1] < 0 && x >= 0) crossings++;
    }
    int64_t count = first.last_loud - first.first_loud + 1;
    verse.found = true;
    verse.level = std::sqrt(sum / (double)count);
    verse.seconds = (double)(count - 1) / sound.sample_rate;
    verse.frequency = crossings / verse.seconds;
    return verse;
}
