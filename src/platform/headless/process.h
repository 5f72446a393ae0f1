// The headless process, for tests.
#pragma once

#include <string>
#include <vector>

// What end_process throws instead of ending the test program.
struct HeadlessProcessEnd {
    int code;
};

// The name executable_file_name() gives ("" until set).
void headless_set_executable(const std::string& name);
// The folder set_current_folder() was last given ("" if never).
std::string headless_current_folder();
// Makes acquire_single_instance() find another copy of the program running (true) or not.
void headless_other_instance(bool running);
// Whether the single-instance guard is held now.
bool headless_single_instance_held();
// The documents open_document() was given since the reset, oldest first.
const std::vector<std::string>& headless_opened_documents();
// Makes open_document() fail (true) or succeed.
void headless_fail_open_document(bool fail);

// The lines written to the standard error since the reset, oldest first (Shift-JIS, as given).
const std::vector<std::string>& headless_error_lines();
