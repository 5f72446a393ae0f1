#include <gtest/gtest.h>

#include "app/distant_keys.h"

// Each key a remote or a keyboard sends: "next" reads, "back" never.
TEST(DistantKeys, OnlyTheNextKeysRead)
{
    struct Case {
        const char* name;
        int key;
        bool reads;
    } cases[] = {
        // A presenter remote's "next", in either of its modes.
        {"page-down", KEY_PAGE_DOWN, true},
        {"right", KEY_RIGHT, true},
        // The media key reads once, through its app command: read as a key too, the second press
        // stopped the step the first had begun.
        {"media-play-pause", KEY_MEDIA_PLAY_PAUSE, false},
        // A remote's "back" must never start a step (nor stop one).
        {"page-up", KEY_PAGE_UP, false},
        {"left", KEY_LEFT, false},
        // The other keys near them and the other media keys.
        {"up", KEY_UP, false},
        {"down", KEY_DOWN, false},
        {"media-next-track", KEY_MEDIA_NEXT_TRACK, false},
        {"media-previous-track", KEY_MEDIA_PREV_TRACK, false},
        {"media-stop", KEY_MEDIA_STOP, false},
        // The space bar reads through the button's own handling; were it read here too, one
        // press would read twice.
        {"space", KEY_SPACE, false},
        {"enter", 0x0D, false},
        {"r", 'R', false},
    };
    for (const Case& c : cases) EXPECT_EQ(key_presses_read(c.key), c.reads) << c.name;
}

// App commands reach the main window from keys and from devices that send no key at all (a
// headset's button): only Play/Pause reads.
TEST(DistantKeys, OnlyThePlayPauseAppCommandReads)
{
    struct Case {
        const char* name;
        int command;
        bool reads;
    } cases[] = {
        {"media-play-pause", APP_COMMAND_MEDIA_PLAY_PAUSE, true},
        {"browser-backward", APP_COMMAND_BROWSER_BACKWARD, false},
        {"browser-forward", APP_COMMAND_BROWSER_FORWARD, false},
        {"media-next-track", APP_COMMAND_MEDIA_NEXT_TRACK, false},
        {"media-previous-track", APP_COMMAND_MEDIA_PREVIOUS_TRACK, false},
        {"media-stop", APP_COMMAND_MEDIA_STOP, false},
        {"media-play", APP_COMMAND_MEDIA_PLAY, false},
        {"media-pause", APP_COMMAND_MEDIA_PAUSE, false},
        // A command's number is not a key's: Play/Pause's key code is no app command.
        {"play-pause-key-code", KEY_MEDIA_PLAY_PAUSE, false},
    };
    for (const Case& c : cases) EXPECT_EQ(app_command_presses_read(c.command), c.reads) << c.name;
}
