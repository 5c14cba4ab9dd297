#include <cstdio>

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "core/game_folder.h"
#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/lifecycle.h"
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
    // A later start-up, as the real kit's: every place the plug-in changed
    // must still hold what it left there, or another program has changed it
    // since, and the plug-in stops before its start-up handler runs.
    if (StartStatus.active) {
        for (const auto& [at, ours] : Sim().codeByPlugin) {
            if (ReadCodeByte(at) == ours) continue;
            char where[80];
            std::snprintf(where, sizeof where,
                          "the host's code at 0x%06X holds what Jukelo did not leave there",
                          unsigned(at));
            SimTurnPluginOff(
                "another plug-in or program changed the game's code, where Jukelo hooks in while "
                "the game ran; Jukelo stopped and gave back what it had changed",
                where);
            return;
        }
    }
    MarkPluginActive();
    StopGiveBack = PluginGiveBack{};
    RaiseEvent(GraphicsInitEvent);
    SimSettleLibrary();
}

void SimSettleLibrary() {
    if (!Sim().libraryBeside) WaitForLibrary();
}

void SimRunFrame(uint32_t elapsedMs) {
    Sim().tickCount += elapsedMs;
    // Once the plug-in is off, the host's frames no longer reach it.
    if (StartStatus.active) RaiseEvent(FrameProcessEvent);
    SimSettleLibrary();
    SimKeyboardEndProcessedFrame();
    SimRunHostMusicCall();
    SimDrawFrame();
    SimSoundEndFrame();
}

void SimTurnPluginOff(const char* reason, const char* detail) {
    const bool wasActive = StartStatus.active;
    MarkPluginOff(reason, detail);
    if (!wasActive) return;
    RaiseEvent(PluginStopEvent);
    SetHostMusicSilenced(false);
    SimHost& host = Sim();
    // Place by place, as the real kit does: a place whose bytes are all
    // still the plug-in's gets the host's own back; a place another program
    // changed since stays as it left it, and so does the call it reaches.
    for (const HostCodePlace& place : HostCodePlaces) {
        const uint32_t start = place.at[0].address;
        const uint32_t size = place.expect == HostCodeExpect::RoutineEntry ? 6 : 5;
        bool changed = false;
        bool ours = true;
        for (uint32_t at = start; at < start + size; ++at) {
            // What the plug-in left at each byte: its own, or what it found.
            const auto written = host.codeByPlugin.find(at);
            const auto found = host.codeBeforePlugin.find(at);
            changed = changed || written != host.codeByPlugin.end();
            if (written != host.codeByPlugin.end())
                ours = ours && ReadCodeByte(at) == written->second;
            else if (found != host.codeBeforePlugin.end())
                ours = ours && ReadCodeByte(at) == found->second;
        }
        if (!changed) continue;
        if (ours) {
            for (uint32_t at = start; at < start + size; ++at)
                if (host.codeByPlugin.count(at) != 0) host.code[at] = host.codeBeforePlugin[at];
            const auto target = host.callTargetsBeforePlugin.find(start);
            if (target != host.callTargetsBeforePlugin.end())
                host.callTargets[start] = target->second;
        } else if (place.id == HostCodePlaceId::MusicService &&
                   host.codeByPlugin.count(start) != 0 && host.codeByPlugin[start] == 0xC3) {
            StopGiveBack.hostMusicKeptSilent = true;
        } else {
            NoteChangedByOthers(place.playerName);
        }
    }
    host.codeByPlugin.clear();
    host.codeBeforePlugin.clear();
    host.callTargetsBeforePlugin.clear();
    NoteStopInStartupLog();
}

void SimRunFrames(int count, uint32_t elapsedMs) {
    for (int i = 0; i < count; ++i) SimRunFrame(elapsedMs);
}

void SimShutdownGraphics() {
    if (StartStatus.active) RaiseEvent(GraphicsShutdownEvent);
}

// The simulated host raises the events itself; there is nothing to hook.
void KitLoad() {}
void KitStart() { MarkPluginActive(); }
