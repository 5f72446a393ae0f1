// Placeholder until the adjustment tables are built.
#include "settings/adjustments.h"

const char* const ADJUSTMENT_FILE_NAMES[ADJUSTMENT_KINDS] = {"replaygain.txt", "pitch.txt", "speed.txt"};
AdjustmentTable g_working_tables[ADJUSTMENT_KINDS];
AdjustmentTable g_saved_copies[ADJUSTMENT_KINDS];
void load_adjustments(const char*, AdjustmentTable&, double) {}
bool save_adjustments(const char*, const AdjustmentTable&, double) { return false; }
void load_all_adjustments() {}
