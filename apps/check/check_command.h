#pragma once

// "jukelo-sim check [GAME_DIR] [--exe FILE] [--json] [--settings] [--as-if-in
// FOLDER]" on jukelo-sim's command
// line; jukelo-check.exe reads its own, smaller one.

#include <string>

#include <CLI/CLI.hpp>

struct CheckRequest {
    std::string gameDir;
    std::string exeFile;  // empty: the .exe in the game folder
    std::string asIfIn;   // without GAME_DIR: the folder the check lies in
    bool json = false;
    bool settings = false;
    bool shortNames = true;  // off: a disk that keeps no short names
};

// Adds the "check" subcommand to jukelo-sim's command line.
CLI::App* AddCheckCommand(CLI::App& app, CheckRequest& request);

// Runs the parsed command; the exit status.
int RunCheck(const CLI::App& app, const CheckRequest& request);
