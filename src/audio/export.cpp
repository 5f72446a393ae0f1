/*
 * Defines the program-wide export state, with atomics for the running flag and cancel value.
 */
#include "audio/export.h"

std::atomic<bool> g_export_running{false};
std::atomic<int> g_export_cancel{0};
ExportSettings g_export_settings;
WindowHandle g_export_dialog = nullptr;
