#include "core/lifecycle.h"

#include <cstdlib>
#include <cstring>

#include "config/ini_settings.h"
#include "config/settings.h"
#include "config/settings_reload.h"
#include "controls/host_controls.h"
#include "core/kit.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/plugin_status.h"
#include "core/radio_tables.h"
#include "core/startup_log.h"
#include "core/stream_api.h"
#include "display/display_driver.h"
#include "library/library_worker.h"
#include "library/station_discovery.h"
#include "library/track_cache.h"
#include "library/track_scan.h"
#include "playback/host_music.h"
#include "playback/host_takeover.h"
#include "playback/playback_service.h"
#include "playback/station_selection.h"
#include "playback/station_watch.h"

Home::Home() {
    AddHandler(GraphicsInitEvent, OnGraphicsInit);
    AddHandler(FrameProcessEvent, OnFrameProcess);
    AddHandler(FrameDrawEvent, OnFrameDraw);
    AddHandler(GraphicsShutdownEvent, OnGraphicsShutdown);
    AddHandler(PluginStopEvent, OnPluginStop);
}

void StartPlayer() {
    BindStreamApi();
    DiscoverStations();  // reads the settings file first and fixes F
    Player.currentStation = RadioOffIndex();
    // Without its patches the plug-in is off: the host keeps its own lists.
    if (Player.folderCount > 0 && !InstallHostPatches()) return;
    // The radio stations play without folder stations too: the host's music
    // is taken over whatever the folders hold.
    if (!TakeOverHostMusic()) return;
    // The host sees empty lists until the worker hands the stations over.
    PublishShownStation();
    WriteStartupLogHead();
    // The watch comes first: a change made while the worker scans is seen.
    // (Under Wine through qemu-i386 a change notification made after another
    // thread has started is known never to fire and to take the process down.)
    StartStationWatch();
    AskLibraryWork(LibraryJob::StartStations);

    // Every radio station plays as live radio from this moment on.
    const uint32_t now = PlatformTickCount();
    for (int r = 0; r < RadioStationCount; ++r) Player.radioTickStamp[r] = now;
    // Shuffle draws from the C library's generator. Left unseeded it would
    // play the same "random" order after every start, so it is seeded here,
    // once per start-up, from the tick count.
    std::srand(now);

    std::memset(Player.keyLatch, 0, sizeof Player.keyLatch);
    Player.startedUp = true;
}

// A second graphics initialisation repeats the whole sequence. What the first
// one found is given back before the slots are reset, which would otherwise
// drop the only pointers to it: the stream, every station's name, path and
// records (the host's list variables with them) and the device texture. The
// reload handler is added once however often start-up runs.
void OnGraphicsInit() {
    // A worker still at the last start's files ends before the slots it
    // reads are freed.
    StopLibraryWorker(PlatformWaitForever);
    if (Player.startedUp) {
        StopStream();
        StopStationWatch();
        FreeFolderStationSlots();
        ResetTrackCache();
        ReleaseDeviceTexture();
    }
    const uint32_t started = PlatformTickCount();
    ResetStations();
    LoadDeviceTexture();
    StartPlayer();
    NoteStartupThreadTime(PlatformTickCount() - started);
    // With stations to scan, the rest of the log is written once they are.
    if (!LibraryWorkPending()) WriteStartupLog();
    if (Settings.RELOAD_CONFIG_KEY != 0 && !HasHandler(FrameProcessEvent, ReloadCheck))
        AddHandler(FrameProcessEvent, ReloadCheck);
}

void ServiceLibrary() {
    const LibraryJobEnd end = TakeFinishedStations(InstallScannedStation);
    if (end.job == LibraryJob::StartStations) WriteStartupLog();
    if (end.stationFoldersChanged) NoteStationFoldersChanged();
}

void WaitForLibrary() {
    while (LibraryWorkPending()) {
        WaitForLibraryJob();
        ServiceLibrary();
    }
}

void OnFrameProcess() {
    if (!Player.startedUp) return;
    ServiceLibrary();
    ServicePlayback();
    // After the key poll, so the rescan key is read with the frame's keys.
    ServiceStationWatch();
}

void OnFrameDraw() {
    if (Player.startedUp) DrawDisplay();
}

// Only the texture is given back: the host patches stay and an open stream is
// left to the host's sound library. The library worker stops between two
// files, keeping in the cache what it read.
void OnGraphicsShutdown() {
    StopLibraryWorker(LibraryStopWaitMs);
    ReleaseDeviceTexture();
}

void StopEverything() {
    StopGiveBack.stopped = true;
    StopGiveBack.musicStopped = Player.stream != nullptr;
    StopStream();
    StopStationWatch();
    StopLibraryWorker(LibraryStopWaitMs);
    // Keys: the frames that read them no longer reach the plug-in; what the
    // open list did to the host's controls is undone, and the list is shut.
    StopGiveBack.hostControlsGivenBack = Player.hostControlsDisabledByList;
    FollowListWithHostControls(false);
    Player.listMode = false;
    StopGiveBack.hostMusicWasSilent = HostMusicHeldSilent();
    GiveBackHostMusic();
    // No frame will draw the device again.
    ReleaseDeviceTexture();
}

void OnPluginStop() { StopEverything(); }
