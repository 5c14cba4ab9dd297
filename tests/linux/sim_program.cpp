/*
 * Runs the built jukelo-sim through the shell, waits for it to end, and returns its merged output
 * with its exit status.
 */
#include "tests/linux/sim_program.h"

#include <sys/wait.h>

#include <cstdio>

SimRun RunSim(const std::string& environment, const std::string& arguments) {
    const std::string command =
        environment + " " + std::string(JUKELO_SIM_BINARY) + " " + arguments + " 2>&1";
    SimRun run{-1, ""};
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
    // The pipe is read to its end first; pclose then waits for the exit status.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
