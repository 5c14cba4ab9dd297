// jukelo-sim: the simulated host as a program. It shows the plug-in in a
// window with sound and keyboard, or runs it headless on a virtual clock for
// scripts and screenshots, on a game folder or on its built-in demo game;
// "jukelo-sim scan" lists the stations and tracks the plug-in found;
// "jukelo-sim check" says whether an installation will work and what to fix;
// "jukelo-sim txd" packs, unpacks and lists texture dictionaries.

#include <cstdio>
#include <cstring>
#include <string>

#include "apps/check/check_report.h"
#include "apps/jukelo-sim/demo/demo_game.h"
#include "apps/jukelo-sim/preview/headless_run.h"
#include "apps/jukelo-sim/preview/window_run.h"
#include "apps/jukelo-sim/scan/scan_report.h"
#include "apps/jukelo-sim/sim_options.h"
#include "apps/txd-tool/txd_tool.h"
#include "backends/sim/media/sim_backdrop.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "scan") == 0) return RunScanReport(argc - 1, argv + 1);
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) return RunCheck(argc - 1, argv + 1);
    if (argc > 1 && std::strcmp(argv[1], "txd") == 0) return RunTxdTool(argc - 1, argv + 1);
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "jukelo-sim: %s\n", error.c_str());
        PrintSimUsage(stderr);
        return 2;
    }
    if (options.help || options.version) {
        if (options.help) PrintSimUsage(stdout);
        if (options.version) std::printf("jukelo-sim %s\n", JUKELO_VERSION);
        return 0;
    }
    std::string gameDir = options.gameDir;
    if (gameDir.empty()) {
        gameDir = PrepareDemoGame(options.resetDemo, error);
        if (gameDir.empty()) {
            std::fprintf(stderr, "jukelo-sim: cannot build the demo game: %s\n", error.c_str());
            return 1;
        }
    }
    if (!options.backdropPng.empty() && !SimLoadBackdropPng(options.backdropPng, error)) {
        std::fprintf(stderr, "jukelo-sim: %s\n", error.c_str());
        return 1;
    }
    return options.headless ? RunHeadless(options, gameDir) : RunWindow(options, gameDir);
}
