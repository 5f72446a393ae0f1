#include "adjustment_window_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "audio_capture.h"
#include "program_steps.h"
#include "tool_window_steps.h"
#include "x11_desktop.h"

bool click_control(const std::string& window, const WindowTexts& layout, int id, ClickPlace place)
{
    const ControlText* control = find_control(layout, id);
    EXPECT_NE(control, nullptr) << "\"" << layout.caption << "\" shows no control " << id;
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

bool type_into_edit(const std::string& window, const WindowTexts& layout, int id, const std::string& text)
{
    if (!click_control(window, layout, id)) return false;
    press_keys(window, {"End", "shift+Home"});
    type_into_tool_window(window, text);
    return wait_for_control_text(layout.caption, id, text);
}

// Whether the capture file is whole: the device was closed and the sound system wrote the final
// sizes into its header (the file's size less the 8 bytes before them).
static bool capture_closed(const fs::path& path)
{
    std::error_code error;
    uintmax_t size = fs::file_size(path, error);
    if (error || size < 12) return false;
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8] = {};
    if (!in.read((char*)head, 8)) return false;
    uint32_t riff_size = head[4] | head[5] << 8 | head[6] << 16 | (uint32_t)head[7] << 24;
    return riff_size == size - 8;
}

PlayedVerse played_verse(const TestFolder& folder, CaptureMark mark)
{
    PlayedVerse verse;
    // A preview closes the device as soon as its verse has played, so no silence need follow the
    // sound: the capture is done when the device is closed, or at the latest when it stops growing.
    CaptureAfter after;
    size_t last_size = 0;
    int unchanged = 0;
    wait_until(
        [&] {
            after = capture_after(folder.audio, mark);
            std::vector<fs::path> files = capture_files(folder.audio);
            size_t size = after.sound.samples.size();
            unchanged = size == last_size ? unchanged + 1 : 0;
            last_size = size;
            // 50 ms a look: a second without growth.
            return !after.sounds.empty() && (capture_closed(files.back()) || unchanged >= 20);
        },
        STEP_WAIT);
    const CapturedSound& sound = after.sound;
    const std::vector<Sound>& sounds = after.sounds;
    EXPECT_FALSE(sounds.empty()) << "the capture holds no sound after frame " << mark.frame;
    if (sounds.empty()) return verse;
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
