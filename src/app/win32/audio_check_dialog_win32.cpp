// The audio check window on Windows (template 106). The check runs inside the start button's
// command, so the window answers nothing until it ends; its texts repaint themselves as they grow.
#include "app/win32/dialogs_win32.h"
#include "dialogs/audio_check_dialog.h"
#include "resources/resource.h"

void run_audio_check_dialog()
{
    run_plain_dialog(IDD_AUDIO_CHECK, audio_check_dialog_init, audio_check_dialog_command, nullptr, g_studio_window);
}
