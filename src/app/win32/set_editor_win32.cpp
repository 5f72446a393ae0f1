// The card set editor (template 111) on Windows.
#include "app/win32/dialogs_win32.h"

void open_set_editor() {}
