#pragma once

#include <string>

// The built jukelo-sim program, run with its output (stdout and stderr) taken.
struct SimRun {
    int status;  // exit status, -1 when it did not exit normally
    std::string output;
};

// `environment` is put before the command, e.g. "XDG_CACHE_HOME=/tmp/x".
SimRun RunSim(const std::string& environment, const std::string& arguments);
