#include "cards/card_sets.h"

std::vector<Fudaset> g_fudaset_list;
int32_t g_active_set_index = -1;
