#include "cards/kimariji_dialog.h"
