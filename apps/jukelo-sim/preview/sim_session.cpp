#include "apps/jukelo-sim/preview/sim_session.h"

#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "core/plugin_reset.h"

void StartSimSession(const SimOptions& options, const std::string& gameDir) {
    ResetPluginToLoaded();
    SimConfig config;
    config.gameDir = gameDir;
    config.screenWidth = options.screenWidth;
    config.screenHeight = options.screenHeight;
    SimResetHost(config);
    SimStartGraphics();
}

void EndSimSession() {
    SimShutdownGraphics();
    ResetPluginToLoaded();
    // The host closes its sound library on exit; the plug-in leaves its stream open.
    SimSoundLibraryReset();
}

void ApplyScriptEvent(const ScriptEvent& event) {
    switch (event.action) {
        case ScriptAction::KeyDown:
            SimSetKey(event.key, true);
            break;
        case ScriptAction::KeyUp:
            SimSetKey(event.key, false);
            break;
        case ScriptAction::PauseOn:
            HostPaused() = 1;
            break;
        case ScriptAction::PauseOff:
            HostPaused() = 0;
            break;
    }
}
