#pragma once

// What every command of ours does with its command line, whichever program
// runs it (jukelo-sim and its subcommands, jukelo-txd): one parser (CLI11),
// "--help" anywhere prints that command's usage and exits 0, a usage error is
// one line that names the bad argument and points to that command's --help,
// and the exit codes below.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "apps/command-line/shown_path.h"

inline constexpr int ExitSuccess = 0;
// A problem found (the check), unusable input, a file that cannot be written.
inline constexpr int ExitProblem = 1;
inline constexpr int ExitUsage = 2;

// The command a person typed, down to the deepest subcommand chosen:
// "jukelo-sim txd list".
inline std::string CommandPath(const CLI::App& app) {
    std::string path = app.get_name();
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) {
        at = at->get_subcommands().front();
        path += " " + at->get_name();
    }
    return path;
}

// Help that starts with the usage line, "usage: jukelo-sim scan [OPTIONS]
// GAME_DIR", then says what the command does.
class UsageFirstFormatter : public CLI::Formatter {
public:
    std::string make_description(const CLI::App*) const override { return ""; }
    std::string make_usage(const CLI::App* app, std::string) const override {
        std::string name = app->get_name();
        for (const CLI::App* up = app->get_parent(); up != nullptr; up = up->get_parent())
            name = up->get_name() + " " + name;
        std::string usage = CLI::Formatter::make_usage(app, name);
        if (usage.rfind("Usage:", 0) == 0) usage[0] = 'u';
        const std::string description = app->get_description();
        return description.empty() ? usage : usage + description + "\n";
    }
};

// Gives `app` (before its subcommands are added, which inherit it) the help
// layout all our commands share.
inline void UseOurHelpLayout(CLI::App& app) {
    app.formatter(std::make_shared<UsageFirstFormatter>());
}

// A usage error: one line on stderr, exit status 2.
inline int UsageError(const CLI::App& app, const std::string& message) {
    const std::string command = CommandPath(app);
    std::fprintf(stderr, "%s: %s (see %s --help)\n", command.c_str(), message.c_str(),
                 command.c_str());
    return ExitUsage;
}

// A failure of a command that was used correctly: one line, exit status 1.
inline int CommandFailure(const CLI::App& app, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", CommandPath(app).c_str(), message.c_str());
    return ExitProblem;
}

// Parses argv into `app`. Returns -1 when the command is to run; otherwise the
// exit status, the usage or the one-line error already printed.
inline int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The usage of the command the --help was given to.
        std::fputs(app.help().c_str(), stdout);
        return ExitSuccess;
    } catch (const CLI::ParseError& error) {
        return UsageError(app, error.what());
    }
    return -1;
}

// Why `path` cannot be the game folder, in a person's words; empty when it can.
inline std::string GameFolderProblem(const std::string& path) {
    std::error_code failure;
    if (std::filesystem::is_directory(path, failure)) return "";
    if (std::filesystem::exists(path, failure)) return path + " is not a folder";
    return "no such folder: " + path;
}
