// The move-to-card window (template 109) on Windows. The opening gives the list, the only
// control, the keyboard focus, so the arrow keys choose.
#include "app/win32/dialogs_win32.h"
#include "dialogs/move_dialog.h"
#include "resources/resource.h"

void run_move_dialog() { run_plain_dialog(IDD_MOVE, move_dialog_init, move_dialog_command); }
