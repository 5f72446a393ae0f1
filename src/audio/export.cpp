#include "audio/export.h"
