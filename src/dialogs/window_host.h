// What the windowed program provides to the windows' rules (and tests provide in its place): the
// main window, its message loop and the windows the menu commands open.
#pragma once

#include <cstdint>
#include <string>

// Creates the main window from its template, shows and paints it and lets files be dropped on
// it; false when it cannot be created, with what failed (the system call and its error code)
// in `failure`.
bool create_main_window(std::string* failure);
// Runs the message loop until the main window has been destroyed and gives the exit code it
// posted; false when the loop cannot get its messages, with what failed in `failure`.
bool run_message_loop(int* exit_code, std::string* failure);
// Opens the window of a menu command: move to a card, export, read by kimariji, version,
// the three adjustment windows, the voice check and the card set editor.
void open_command_window(int command);
// Opens the voice check's window with `voice` (index) chosen in place of the active one: the
// studio's check of a voice it completed.
void open_audio_check_window(int32_t voice);
