#pragma once

// The txd command, a library that "jukelo-sim txd" and jukelo-txd both run:
// packs a PNG into a texture dictionary the host loads, unpacks a dictionary
// into PNG files, lists what a dictionary holds.
// Exit codes: 0 done, 1 the input is unusable or the output cannot be
// written, 2 wrong command line.

#include <string>

#include <CLI/CLI.hpp>

// What the command line asked for: `command` is "pack", "unpack" or "list".
struct TxdRequest {
    std::string command;
    std::string input;
    std::string output;
    std::string name;
    bool force = false;  // replace outputs that exist
};

// Adds pack, unpack and list to `app` (jukelo-txd
// itself, or jukelo-sim's "txd"); parsing fills `request`.
void AddTxdCommands(CLI::App& app, TxdRequest& request);

// Runs the parsed request; `app` is the program's, for the messages. Gives
// the exit status.
int RunTxdRequest(const CLI::App& app, const TxdRequest& request);
