// The rules of the card set editor (template 111).
#pragma once

#include "platform/platform.h"

// The open editor, or null.
extern WindowHandle g_set_editor;
