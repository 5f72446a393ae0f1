/*
 * Defines the export flag, atomic because worker and window threads share it.
 */
#include "base/export_running.h"

std::atomic<bool> g_export_running{false};
