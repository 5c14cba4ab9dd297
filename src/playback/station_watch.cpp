/*
 * Turns a key press or a passed interval into a request to the library worker, which does the
 * comparing. ServiceStationWatch tries the key first, and the key works even while the watch is
 * stopped; the timed look needs a running watch and no pending library work. StartStationWatch
 * resets all the state first, so the first timed look does not wait out an interval.
 */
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
    bool running = false;
    uint32_t lastLookTick = 0;
    bool looked = false;
    bool folderChangeNoted = false;
};

StationWatch Watch;

}  // namespace

void StartStationWatch() {
    StopStationWatch();
    Watch.running = Player.folderCount > 0;
}

void StopStationWatch() { Watch = StationWatch{}; }

bool StationWatchRunning() { return Watch.running; }

void ServiceStationWatch() {
    const int32_t key = Settings.RESCAN_STATIONS_KEY;
    if (key != 0 && Player.folderCount > 0 && KeyPressed(key)) {
        RescanChangedStations();
        return;
    }
    if (!Watch.running || LibraryWorkPending()) return;
    const uint32_t now = PlatformTickCount();
    // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFF00 to 0x100 counts as
    // 512 ms.
    if (Watch.looked && now - Watch.lastLookTick < StationWatchIntervalMs) return;
    Watch.looked = true;
    Watch.lastLookTick = now;
    RescanChangedStations();
}

void RescanChangedStations() { AskLibraryWork(LibraryJob::ChangedStations); }

void NoteStationFoldersChanged() {
    if (Watch.folderChangeNoted) return;
    Watch.folderChangeNoted = true;
    NoteInStartupLog(
        "stations: a folder in mp3_stations was added, removed or renamed: the stations "
        "stay as they were until the game is started again");
}
