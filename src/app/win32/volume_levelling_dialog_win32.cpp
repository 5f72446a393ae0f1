// The volume levelling window (template 113) on Windows. Modal: the main window, its menus and
// its read button stay out of reach while the voice is measured. The worker's notices come as the
// refresh message; the close box and Alt+F4 act as the button (IDCANCEL), as in every dialog.
#include "app/win32/dialogs_win32.h"
#include "dialogs/volume_levelling_dialog.h"
#include "resources/resource.h"

void run_volume_levelling_dialog()
{
    run_plain_dialog(IDD_VOLUME_LEVELLING, volume_levelling_dialog_init, volume_levelling_dialog_command,
                     volume_levelling_dialog_refresh);
}
