#include "playback/station_watch.h"

#include <cstring>

#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/startup_log.h"
#include "library/library_worker.h"
#include "library/station_discovery.h"

namespace {

struct StationWatch {
    WatchHandle watch = nullptr;
    uint32_t lastAskTick = 0;
    bool asked = false;
    bool folderChangeNoted = false;
};

StationWatch Watch;

}  // namespace

void StartStationWatch() {
    StopStationWatch();
    if (Player.folderCount == 0) return;
    char root[PlatformMaxPath + 1] = {};
    std::strncpy(root, GamePath("mp3_stations"), sizeof root - 1);
    if (root[0] == '\0') return;
    Watch.watch = PlatformWatchFolder(root);
}

void StopStationWatch() {
    PlatformWatchClose(Watch.watch);
    Watch = StationWatch{};
}

bool StationWatchRunning() { return Watch.watch != nullptr; }

void ServiceStationWatch() {
    const int32_t key = Settings.RESCAN_STATIONS_KEY;
    if (key != 0 && Player.folderCount > 0 && KeyPressed(key)) {
        RescanChangedStations();
        return;
    }
    if (Watch.watch == nullptr) return;
    const uint32_t now = PlatformTickCount();
    if (Watch.asked && now - Watch.lastAskTick < StationWatchIntervalMs) return;
    Watch.asked = true;
    Watch.lastAskTick = now;
    if (PlatformWatchChanged(Watch.watch)) RescanChangedStations();
}

void RescanChangedStations() { AskLibraryWork(LibraryJob::ChangedStations); }

void NoteStationFoldersChanged() {
    if (Watch.folderChangeNoted) return;
    Watch.folderChangeNoted = true;
    NoteInStartupLog(
        "stations: a folder in mp3_stations was added, removed or renamed: the stations "
        "stay as they were until the game is started again");
}
