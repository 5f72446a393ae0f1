// The frame of every end-to-end test: a fresh folder for the program, and at the end no Wine
// process left running. The folders of a failed test are kept for a look at what happened (and
// those of every test when HINAREKOTA_E2E_KEEP is set).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "program_under_wine.h"

class ProgramTest : public testing::Test {
protected:
    void TearDown() override
    {
        end_wine_session();
        if (!HasFailure() && !getenv("HINAREKOTA_E2E_KEEP")) fs::remove_all(test_work_dir());
    }
};
