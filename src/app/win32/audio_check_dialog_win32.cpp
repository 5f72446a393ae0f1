// The audio check window on Windows (template 106). The check runs inside the start button's
// command, so the window answers nothing until it ends; its texts repaint themselves as they grow.
#include "app/win32/dialogs_win32.h"
#include "dialogs/audio_check_dialog.h"
#include "platform/window_handle.h"
#include "resources/resource.h"

static void init(WindowHandle window, void* data) { audio_check_dialog_init(window, *(const AudioCheckDialogData*)data); }

static void command(WindowHandle window, void*, int id, int notification)
{
    audio_check_dialog_command(window, id, notification);
}

void run_audio_check_dialog(int32_t voice)
{
    static const PlainDialogRules RULES = {init, command, nullptr};
    AudioCheckDialogData data;
    data.voice = voice;
    run_plain_dialog(IDD_AUDIO_CHECK, RULES, &data, g_studio_window);
}
