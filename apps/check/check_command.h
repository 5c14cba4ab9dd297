#pragma once

// "jukelo-sim check GAME_DIR [--exe FILE] [--json]" on jukelo-sim's command
// line; jukelo-check.exe reads its own, smaller one.

#include <string>

#include <CLI/CLI.hpp>

struct CheckRequest {
    std::string gameDir;
    std::string exeFile;  // empty: the .exe in the game folder
    bool json = false;
};

// Adds the "check" subcommand to jukelo-sim's command line.
CLI::App* AddCheckCommand(CLI::App& app, CheckRequest& request);

// Runs the parsed command; the exit status.
int RunCheck(const CLI::App& app, const CheckRequest& request);
