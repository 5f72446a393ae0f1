/*
 * Builds the program's paths once per process from a made-up executable path, then clears the
 * state shared between inputs before each one; a failed check in either phase aborts the process.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/app_paths.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/reset.h"
#include "voices/voices.h"

const char FUZZ_FOLDER[] = "M:\\fuzz";

void fuzz_start()
{
    std::string exe = std::string(FUZZ_FOLDER) + "\\hinarekota.exe";
    fuzz_expect(build_app_paths(exe.c_str()), "the program's paths fit");
}

void fuzz_reset()
{
    // The folder is made last because memory_files_clear drops folders too, and list_folder fails
    // for a folder that is not there.
    headless_reset();
    reset_settings();
    reset_card_sets();
    reset_card_set_state();
    reset_reading_order();
    reset_voices();
    memory_files_clear();
    make_folder(FUZZ_FOLDER);
}

void fuzz_expect(bool holds, const char* invariant)
{
    if (holds) return;
    fprintf(stderr, "invariant broken: %s\n", invariant);
    abort();
}
