// The window that asks for any number of karafuda (template 112) on Windows. The opening gives
// the number, the first control, the keyboard focus with its text selected, so that typing
// replaces it.
#include "app/win32/dialogs_win32.h"
#include "dialogs/karafuda_dialog.h"
#include "resources/resource.h"

static_assert(IDC_KARAFUDA_NUMBER == KARAFUDA_NUMBER, "the template and the rules name the same edit");
static_assert(IDC_KARAFUDA_TOMOFUDA == KARAFUDA_TOMOFUDA, "the template and the rules name the same check box");

void run_karafuda_dialog() { run_plain_dialog(IDD_KARAFUDA, karafuda_dialog_init, karafuda_dialog_command); }
