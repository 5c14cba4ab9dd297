#include "apps/jukelo-sim/preview/sim_session.h"

#include <filesystem>
#include <system_error>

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
    config.shortNames = options.shortNames;
    // A headless run waits for the library, so that its pictures, sound and
    // files are the same every time; the window shows it filling.
    config.libraryBeside = options.libraryBeside || !options.headless;
    SimResetHost(config);
    SimRecordOpenAttempts(true);  // for the state file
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
        case ScriptAction::Delete: {
            // A file or folder that goes away while the game runs. One that
            // is not there is no error: the run shows what follows either way.
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(Sim().gameDir) / event.path, ignored);
            break;
        }
    }
}
