// The folder browser.
#pragma once

#include <string>

#include "platform/window_handle.h"

enum FolderChoice {
    FOLDER_CANCELLED,  // the user closed the browser without a choice
    FOLDER_CHOSEN,     // *folder holds the chosen folder's path
    FOLDER_NO_PATH,    // a place without a file-system path was chosen
    FOLDER_NOT_EXACT,  // the path has no exact Shift-JIS form; *folder only shows it ("<U+XXXX>")
};
// Lets the user choose a folder of the file system, starting at `initial` (ignored when empty).
FolderChoice browse_for_folder(WindowHandle owner, const char* title, const char* initial, std::string* folder);
