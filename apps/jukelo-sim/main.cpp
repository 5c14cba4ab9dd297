// jukelo-sim: the simulated host as a program. It shows the plug-in in a
// window with sound and keyboard, or runs it headless on a virtual clock for
// scripts and screenshots, on a game folder or on its built-in demo game;
// "jukelo-sim scan" lists the stations and tracks the plug-in found;
// "jukelo-sim check" says whether an installation will work and what to fix;
// "jukelo-sim txd" packs, unpacks and lists texture dictionaries.

#include <cstdio>
#include <string>

#include "apps/check/check_command.h"
#include "apps/command-line/command_line.h"
#include "apps/jukelo-sim/demo/demo_game.h"
#include "apps/jukelo-sim/preview/headless_run.h"
#include "apps/jukelo-sim/preview/window_run.h"
#include "apps/jukelo-sim/scan/scan_report.h"
#include "apps/jukelo-sim/sim_options.h"
#include "apps/txd-tool/txd_tool.h"
#include "backends/sim/media/sim_backdrop.h"

namespace {

// Options that only a headless run or only the window can carry out; the
// name of the first one given where it cannot work, with why.
std::string MisplacedOption(const CLI::App& app, const SimOptions& options) {
    if (options.headless) {
        if (app.count("--max-frames") != 0) return "--max-frames: window only (use --frames)";
        return "";
    }
    if (app.count("--frames") != 0) return "--frames: with --headless only (use --max-frames)";
    if (app.count("--fps") != 0) return "--fps: with --headless only (the window keeps real time)";
    if (app.count("--library-beside") != 0)
        return "--library-beside: with --headless only (the window always reads the library "
               "beside its frames)";
    if (app.count("--audio-out") != 0)
        return "--audio-out: with --headless only (the window plays the sound aloud)";
    return "";
}

int RunPreviewer(const CLI::App& app, SimOptions& options) {
    if (options.version) {
        std::printf("jukelo-sim %s\n", JUKELO_VERSION);
        return ExitSuccess;
    }
    std::string error;
    std::string gameDir = options.gameDir;
    if (gameDir.empty()) {
        gameDir = PrepareDemoGame(options.resetDemo, error);
        if (gameDir.empty()) return CommandFailure(app, "cannot build the demo game: " + error);
    } else {
        const std::string problem = GameFolderProblem(gameDir);
        if (!problem.empty()) return CommandFailure(app, problem);
    }
    if (!options.backdropPng.empty() && !SimLoadBackdropPng(options.backdropPng, error))
        return CommandFailure(app, error);
    return options.headless ? RunHeadless(options, gameDir) : RunWindow(options, gameDir);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Shows the plug-in on a game folder, in a window or headless.", "jukelo-sim"};
    UseOurHelpLayout(app);
    SimOptions options;
    SimOptionText optionText;
    AddSimOptions(app, options, optionText);
    ScanRequest scan;
    CLI::App* scanCommand = AddScanCommand(app, scan);
    CheckRequest check;
    CLI::App* checkCommand = AddCheckCommand(app, check);
    TxdRequest txd;
    CLI::App* txdCommand =
        app.add_subcommand("txd", "Packs, unpacks and lists the host's texture dictionaries.");
    AddTxdCommands(*txdCommand, txd);
    app.require_subcommand(0, 1);

    const int status = ParseCommandLine(app, argc, argv);
    if (status >= 0) return status;
    if (scanCommand->parsed()) return RunScanReport(app, scan);
    if (checkCommand->parsed()) return RunCheck(app, check);
    if (txdCommand->parsed()) return RunTxdRequest(app, txd);

    std::string error;
    if (!FinishSimOptions(optionText, options, error)) return UsageError(app, error);
    const std::string misplaced = MisplacedOption(app, options);
    if (!misplaced.empty()) return UsageError(app, misplaced);
    return RunPreviewer(app, options);
}
