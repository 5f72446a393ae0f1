#include "reading/memorisation_timer.h"

void memorisation_command() {}
void memorisation_timer_tick() {}
