#pragma once

// jukelo-sim scan GAME_DIR [--json]: the stations and tracks as the plug-in
// sees them after start-up, and the .mp3 files that did not become tracks.

#include <string>

#include <CLI/CLI.hpp>

struct ScanRequest {
    std::string gameDir;
    bool json = false;
    bool shortNames = true;  // off: a disk that keeps no short names
};

// Adds the "scan" subcommand to jukelo-sim's command line.
CLI::App* AddScanCommand(CLI::App& app, ScanRequest& request);

// Runs the parsed command; the exit status.
int RunScanReport(const CLI::App& app, const ScanRequest& request);
