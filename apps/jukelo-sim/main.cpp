// jukelo-sim: the simulated host as a program. It runs the plug-in headless
// on a game folder and reports what the plug-in did; "jukelo-sim scan" lists
// the stations and tracks the plug-in found.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/jukelo-sim/scan_report.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_sound.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: jukelo-sim --game-dir DIR [--frames N] [--fps N]\n"
                 "       jukelo-sim scan GAME_DIR [--json]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "scan") == 0) return RunScanReport(argc - 1, argv + 1);
    std::string gameDir;
    int frames = 300;
    int fps = 30;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--game-dir" && i + 1 < argc) gameDir = argv[++i];
        else if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (arg == "--fps" && i + 1 < argc) fps = std::atoi(argv[++i]);
        else return Usage();
    }
    if (gameDir.empty() || frames < 0 || fps <= 0) return Usage();

    ResetPluginToLoaded();
    SimConfig config;
    config.gameDir = gameDir;
    SimResetHost(config);
    SimStartGraphics();
    std::printf("started: %d folder stations, current station %d\n", Player.folderCount,
                Player.currentStation);
    for (int f = 0; f < frames; ++f) SimRunFrame(uint32_t(1000 / fps));
    std::printf("ran %d frames: current station %d, stream %s, open streams %d\n", frames,
                Player.currentStation, Player.stream ? "open" : "none", SimOpenStreamCount());
    SimShutdownGraphics();
    ResetPluginToLoaded();
    return 0;
}
