#include "core/lifecycle.h"

#include <cstring>

#include "config/ini_settings.h"
#include "config/settings.h"
#include "core/kit.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/radio_tables.h"
#include "core/stream_api.h"
#include "display/display_driver.h"
#include "library/station_discovery.h"
#include "playback/host_takeover.h"
#include "playback/playback_service.h"

Home::Home() {
    AddHandler(GraphicsInitEvent, OnGraphicsInit);
    AddHandler(FrameProcessEvent, OnFrameProcess);
    AddHandler(FrameDrawEvent, OnFrameDraw);
    AddHandler(GraphicsShutdownEvent, OnGraphicsShutdown);
}

void StartPlayer() {
    BindStreamApi();
    DiscoverStations();  // reads the settings file first and fixes F
    Player.currentStation = RadioOffIndex();
    if (Player.folderCount > 0) InstallHostPatches();
    RebuildTrackLists();

    // Every radio station plays as live radio from this moment on.
    const uint32_t now = PlatformTickCount();
    for (int r = 0; r < RadioStationCount; ++r) Player.radioTickStamp[r] = now;

    std::memset(Player.keyLatch, 0, sizeof Player.keyLatch);
}

// A second graphics initialisation repeats the whole sequence; the host raises
// it once per run, so it is not guarded.
void OnGraphicsInit() {
    ResetStations();
    LoadDeviceTexture();
    StartPlayer();
    if (Settings.RELOAD_CONFIG_KEY != 0) AddHandler(FrameProcessEvent, ReloadCheck);
}

void OnFrameProcess() {
    ServicePlayback();
}

void OnFrameDraw() {
    DrawDisplay();
}

// Only the texture is given back: the host patches stay and an open stream is
// left to the host's sound library.
void OnGraphicsShutdown() {
    ReleaseDeviceTexture();
}
