// The keys and app commands that press the read button from a distance: a presenter remote's
// "next", a keyboard's or a headset's Play/Pause. They reach the reading only where the space
// bar does, in the main window, and read exactly as it does.
#pragma once

// The virtual-key codes the rule knows, with the values the system gives them.
enum {
    KEY_SPACE = 0x20,
    KEY_PAGE_UP = 0x21,
    KEY_PAGE_DOWN = 0x22,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
    KEY_MEDIA_NEXT_TRACK = 0xB0,
    KEY_MEDIA_PREV_TRACK = 0xB1,
    KEY_MEDIA_STOP = 0xB2,
    KEY_MEDIA_PLAY_PAUSE = 0xB3,
};

// The app commands the rule knows (the command part of an app-command message).
enum {
    APP_COMMAND_BROWSER_BACKWARD = 1,
    APP_COMMAND_BROWSER_FORWARD = 2,
    APP_COMMAND_MEDIA_NEXT_TRACK = 11,
    APP_COMMAND_MEDIA_PREVIOUS_TRACK = 12,
    APP_COMMAND_MEDIA_STOP = 13,
    APP_COMMAND_MEDIA_PLAY_PAUSE = 14,
    APP_COMMAND_MEDIA_PLAY = 46,
    APP_COMMAND_MEDIA_PAUSE = 47,
};

// Whether a key pressed in the main window presses the read button: PageDown and →. A remote's
// "back" (PageUp, ←) never reads. The space bar is the button's own key, and the Play/Pause key
// reads through the app command the system makes of it: taken here as well, one press would
// read twice (the second press stopping the step the first began).
bool key_presses_read(int virtual_key);

// Whether an app command that reached the main window presses the read button: Play/Pause only,
// from the keyboard's media key or a headset's button.
bool app_command_presses_read(int app_command);
