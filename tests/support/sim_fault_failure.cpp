// In the test programs a fault of the simulated host fails the running test
// with its message, and the tests go on.

#include <gtest/gtest.h>

#include "backends/sim/sim_fault.h"

namespace {

class FailTestOnSimFault : public ::testing::Environment {
public:
    void SetUp() override {
        SimSetFaultHandler([](const char* what) { ADD_FAILURE() << "simulated host: " << what; });
    }
};

[[maybe_unused]] ::testing::Environment* const failOnFault =
    ::testing::AddGlobalTestEnvironment(new FailTestOnSimFault);

}  // namespace
