// Which keys and app commands press the read button from a distance.
#include "app/distant_keys.h"

bool key_presses_read(int virtual_key)
{
    // A presenter remote's "next" sends PageDown or →, depending on its mode.
    return virtual_key == KEY_PAGE_DOWN || virtual_key == KEY_RIGHT;
}

bool app_command_presses_read(int app_command) { return app_command == APP_COMMAND_MEDIA_PLAY_PAUSE; }
