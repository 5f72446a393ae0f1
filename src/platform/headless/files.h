// The Linux file layer scripted for tests: renames the system refuses as another program
// holding the file would make it.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

// The next `times` calls of replace_file fail with the refusal, without touching the files;
// forgets the log. headless_refuse_replace(0, FILE_REFUSED) ends the script.
void headless_refuse_replace(int times, FileRefusal refusal);
// Each replace_file ("replace") and each wait_for_file ("wait MS") since the last script.
const std::vector<std::string>& headless_replace_log();
