#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "core/game_folder.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/plugin_status.h"
#include "core/release_refusal.h"
#include "core/startup_log.h"

// On a release the kit does not know, or in a game folder no 8-bit path
// reaches, it hooks nothing: the host never raises the plug-in's events, and
// the plug-in's log says why it stays off. (A host started without a game
// folder, as the benchmarks start it, has no files to reach.)
void SimStartGraphics() {
    char reason[PluginStatusTextSize];
    char detail[PluginStatusTextSize];
    const bool refused =
        HostReleaseRefusal(HostRelease(), reason, sizeof reason, detail, sizeof detail) ||
        (!Sim().gameDir.empty() &&
         GameFolderRefusal(reason, sizeof reason, detail, sizeof detail));
    if (refused) {
        MarkPluginActive();  // a fresh start: this reason, not an older one
        MarkPluginOff(reason, detail);
        WriteStartupLog();
        return;
    }
    MarkPluginActive();
    RaiseEvent(GraphicsInitEvent);
}

void SimRunFrame(uint32_t elapsedMs) {
    Sim().tickCount += elapsedMs;
    RaiseEvent(FrameProcessEvent);
    SimKeyboardEndProcessedFrame();
    SimRunMusicService();
    SimDrawFrame();
    SimSoundEndFrame();
}

void SimRunFrames(int count, uint32_t elapsedMs) {
    for (int i = 0; i < count; ++i) SimRunFrame(elapsedMs);
}

void SimShutdownGraphics() { RaiseEvent(GraphicsShutdownEvent); }

// The simulated host raises the events itself; there is nothing to hook.
void KitLoad() {}
void KitStart() { MarkPluginActive(); }
