#include "reading/export_dialog.h"
