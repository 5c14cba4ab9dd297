// The portable tests' entry under Wine: GoogleTest's own, after the debugger
// output of failures is silenced, so that a failing case is reported and the
// run goes on.

#include <gtest/gtest.h>

#include "tests/win32/import_hook.h"

int main(int argc, char** argv) {
    SilenceDebugOutput();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
