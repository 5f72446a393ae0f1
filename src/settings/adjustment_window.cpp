#include "settings/adjustment_window.h"
