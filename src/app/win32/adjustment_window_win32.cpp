// The adjustment windows (template 108) on Windows.
#include "app/win32/dialogs_win32.h"

void open_adjustment_window(int) {}
