#include "backends/sim/sim_host_state.h"

// The one host state of the process. It lives apart from the host's process
// code so that the parts that only keep or read it (the sound library, the
// user-track player) depend on nothing above them.
SimHost& Sim() {
    static SimHost host;
    return host;
}
