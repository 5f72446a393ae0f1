/*
 * Holds the shared handle of the open editor, null at start-up.
 */
#include "cards/card_set_editor.h"

WindowHandle g_set_editor;
