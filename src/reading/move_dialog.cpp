#include "reading/move_dialog.h"
