/*
 * Routes faults through one process-wide handler that is never null, so SimFault calls it
 * unchecked.
 */
#include "backends/sim/sim_fault.h"

#include <cstdio>
#include <cstdlib>

namespace {

void AbortOnFault(const char* what) {
    std::fprintf(stderr, "simulated host: %s\n", what);
    std::abort();
}

// Constant-initialized, so a fault raised during another file's static initialization already
// finds a handler.
constinit SimFaultHandler faultHandler = AbortOnFault;

}  // namespace

SimFaultHandler SimSetFaultHandler(SimFaultHandler handler) {
    const SimFaultHandler before = faultHandler;
    // Null restores the aborting default.
    faultHandler = handler != nullptr ? handler : AbortOnFault;
    return before;
}

void SimFault(const char* what) { faultHandler(what); }
