#include "diagnostics/version_dialog.h"
