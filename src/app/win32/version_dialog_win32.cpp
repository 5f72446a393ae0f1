#include "app/win32/dialogs_win32.h"

void run_version_dialog() {}
