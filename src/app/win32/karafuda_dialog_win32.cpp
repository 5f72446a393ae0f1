// The window that asks for any number of karafuda (template 112) on Windows.
#include "app/win32/dialogs_win32.h"

void run_karafuda_dialog() {}
