/*
 * Drives the diagnostics windows by key presses and reads them back as text. Keys go to an X
 * window id, while texts are looked up by caption in a fresh desktop listing, so each poll sees
 * the current state. A step that times out records a non-fatal failure and returns an empty or
 * false result, so the caller must check it before going on.
 */
#include "diagnostics_steps.h"

#include <gtest/gtest.h>

#include "x11_desktop.h"

const char AUDIO_CHECK_CAPTION[] = "音声ファイルチェック";
const char VERSION_CAPTION[] = "バージョン情報";

std::string open_from_menu(const std::string& main_window, const std::vector<std::string>& keys,
                           const std::string& caption)
{
    press_keys(main_window, keys);
    std::string dialog = wait_for_window(exact_name(caption), 30);
    EXPECT_NE(dialog, "") << "no window \"" << caption << "\" after the keys " << testing::PrintToString(keys);
    return dialog;
}

WindowTexts window_with_caption(const std::string& caption)
{
    for (const WindowTexts& window : desktop_windows())
        if (window.caption == caption) return window;
    return WindowTexts{"", caption, {}};
}

bool choose_voice_to_check(const std::string& dialog, const std::string& letter, const std::string& name)
{
    // The window opens with the start button focused: the close button, then the list follow.
    press_keys(dialog, {"Tab", "Tab", letter});
    // Kept outside the lambda so that the failure message can show the last text polled.
    std::string shown;
    bool chosen = wait_until(
        [&] { return (shown = control_text(window_with_caption(AUDIO_CHECK_CAPTION), CHECK_VOICE_LIST)) == name; },
        10);
    EXPECT_TRUE(chosen) << "the voice list shows \"" << shown << "\", expected \"" << name << "\"";
    return chosen;
}

WindowTexts run_check(const std::string& dialog, double seconds)
{
    press_keys(dialog, {"Return"});
    WindowTexts texts;
    std::string result;
    bool done = wait_until(
        [&] {
            // The result is taken from this same snapshot, so the texts returned are those in
            // which the line was found.
            texts = window_with_caption(AUDIO_CHECK_CAPTION);
            result = control_text(texts, CHECK_RESULT_TEXT);
            return result.find("完了しました。\r\n") != std::string::npos;
        },
        seconds);
    EXPECT_TRUE(done) << "the check did not end; its result text: " << result;
    return done ? texts : WindowTexts{};
}

size_t occurrences(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    // Resumes after the whole match, so overlaps are not counted: "aa" occurs twice in "aaaa". The
    // piece must not be empty, or the search would not advance.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) n++;
    return n;
}
