#include "playback/station_watch.h"

#include <cstring>

#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/startup_log.h"
#include "library/name_list.h"
#include "library/station_discovery.h"
#include "library/track_cache.h"
#include "library/track_scan.h"
#include "playback/host_takeover.h"

namespace {

struct StationWatch {
    WatchHandle watch = nullptr;
    uint32_t lastAskTick = 0;
    bool asked = false;
    bool folderChangeNoted = false;
};

StationWatch Watch;

// Whether the stations a start would find now are those this one found.
bool StationFoldersAsFound() {
    char root[PlatformMaxPath + 1] = {};
    std::strncpy(root, GamePath("mp3_stations"), sizeof root - 1);
    if (root[0] == '\0') return true;
    NameList folders = ListSubfolders(root);
    const int32_t found = folders.count < MaxFolderStations ? folders.count : MaxFolderStations;
    bool same = found == Player.folderCount;
    for (int32_t i = 0; same && i < found; ++i)
        same = Player.stations[i].name != nullptr &&
               std::strcmp(Player.stations[i].name, folders.names[i].text) == 0;
    FreeNameList(folders);
    return same;
}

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

void RescanChangedStations() {
    for (int32_t i = 0; i < Player.folderCount && i < MaxFolderStations; ++i) {
        const FolderStation& station = Player.stations[i];
        if (station.path == nullptr) continue;
        NameList files = ListFilesWithExtension(station.path, ".mp3");
        const bool same = StationCacheMatches(i, files);
        FreeNameList(files);
        if (!same) RescanStationInPlay(i);
    }
    SaveTrackCache();
    if (!Watch.folderChangeNoted && !StationFoldersAsFound()) {
        Watch.folderChangeNoted = true;
        NoteInStartupLog(
            "stations: a folder in mp3_stations was added, removed or renamed: the stations "
            "stay as they were until the game is started again");
    }
}
