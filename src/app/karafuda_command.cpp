/*
 * Both functions have empty bodies: the command number is ignored.
 */
#include "app/karafuda_command.h"

void karafuda_command(int) {}
void show_karafuda_choice() {}
