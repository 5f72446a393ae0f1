#include "cards/reading_order.h"
