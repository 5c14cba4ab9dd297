#include "playback/station_watch.h"

#include <cstring>

#include "config/settings.h"
#include "controls/key_dispatch.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "core/startup_log.h"
#include "library/name_list.h"
#include "library/playlist_station.h"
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

// Whether station `index` stands for the entry of mp3_stations: its path
// ends in the name it was opened with, the entry's own or its short name (a
// folder whose long name leaves its tracks no room goes by the short one).
bool StationIsEntry(int32_t index, const PlatformFindData& entry) {
    const char* path = Player.stations[index].path;
    if (path == nullptr) return false;
    const char* last = std::strrchr(path, '\\');
    const char* opened = last != nullptr ? last + 1 : path;
    const char* hostName = HostNameOf(entry);
    return std::strcmp(opened, hostName != nullptr ? hostName : entry.name) == 0 ||
           (entry.shortName[0] != '\0' && std::strcmp(opened, entry.shortName) == 0);
}

// Whether the stations a start would find now are those this one found:
// the same folders and playlists in the same order.
bool StationFoldersAsFound() {
    char root[PlatformMaxPath + 3] = {};
    std::strncpy(root, GamePath("mp3_stations"), PlatformMaxPath);
    if (root[0] == '\0') return true;
    std::strcat(root, "\\*");
    PlatformFindData entry;
    FindHandle find = PlatformFindFirst(root, &entry);
    int32_t found = 0;
    bool same = true;
    if (find != nullptr) {
        do {
            if (!IsStationEntry(entry)) continue;
            if (found == MaxFolderStations) break;
            same = same && found < Player.folderCount && StationIsEntry(found, entry);
            ++found;
        } while (PlatformFindNext(find, &entry));
        PlatformFindClose(find);
    }
    return same && found == Player.folderCount;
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

void RescanChangedStations() {
    for (int32_t i = 0; i < Player.folderCount && i < MaxFolderStations; ++i) {
        const FolderStation& station = Player.stations[i];
        if (station.path == nullptr) continue;
        // A playlist station's own file is what the watch follows for it.
        if (station.playlist) {
            if (PlaylistChanged(station)) RescanStationInPlay(i);
            continue;
        }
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
