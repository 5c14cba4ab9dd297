/*
 * Prepares folder stations in two ways: as heap records linked by hand into Player's slots, or as
 * real track files on disk for start-up to find. Both declare each track to the simulated sound
 * library under its path and length, so that a listed track can also be opened. The remaining
 * helpers step between stations and read the open stream's position. Hand-made stations stay
 * allocated until FreeFolderStations runs.
 */
#include "tests/support/folder_stations.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backends/sim/sim_host.h"
#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_index.h"
#include "library/track_list_release.h"
#include "library/track_record.h"
#include "playback/station_selection.h"
#include "tests/support/mp3_builder.h"

namespace {

char* HeapCopy(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string StationPath(int32_t station) {
    return "mp3_stations\\station" + std::to_string(station);
}

}  // namespace

// Station 1, track 3 gives mp3_stations\station1\track03.mp3.
std::string FolderTrackPath(int32_t station, int32_t track) {
    char name[32];
    std::snprintf(name, sizeof name, "\\track%02d.mp3", int(track));
    return StationPath(station) + name;
}

// Expects empty slots: trackCount is counted up from what the slot holds, and firstTrack is
// written only when there is a track. An empty inner vector makes a station without tracks.
void FillFolderStations(const std::vector<std::vector<int32_t>>& lengths) {
    Player.folderCount = int32_t(lengths.size());
    for (int32_t i = 0; i < Player.folderCount; ++i) {
        FolderStation& station = Player.stations[i];
        station.name = HeapCopy("station" + std::to_string(i));
        station.path = HeapCopy(StationPath(i));
        TrackRecord* last = nullptr;
        for (int32_t k = 0; k < int32_t(lengths[size_t(i)].size()); ++k) {
            auto* record = static_cast<TrackRecord*>(std::calloc(1, sizeof(TrackRecord)));
            const std::string path = FolderTrackPath(i, k);
            std::snprintf(record->path, sizeof record->path, "%s", path.c_str());
            record->lengthMs = lengths[size_t(i)][size_t(k)];
            // The title is the file name alone, such as track00.mp3, while the path keeps its
            // folders.
            record->title = HeapCopy(path.substr(path.rfind('\\') + 1));
            record->prev = last;
            if (last == nullptr)
                station.firstTrack = record;
            else
                last->next = record;
            last = record;
            ++station.trackCount;
            // The same path goes into the record and the catalog; a difference would leave the
            // track listed but unknown to the library.
            SimCatalogAddStream(path, record->lengthMs);
        }
        SyncTrackIndex(station);
    }
}

void StartWithFolderStations(const std::vector<std::vector<int32_t>>& lengths) {
    SimStartGraphics();
    FillFolderStations(lengths);
    // The radio starts switched off although station 0's list is already published below.
    Player.currentStation = RadioOffIndex();
    HostUserTrackList() = Player.stations[0].firstTrack;
    HostUserTrackCount() = Player.stations[0].trackCount;
    HostUserTrackIndex() = 0;
}

void FreeFolderStations() {
    // Covers all slots, not just the first folderCount; unused ones hold null, which free accepts.
    // Clearing the pointers keeps a second call from freeing the texts twice.
    for (FolderStation& station : Player.stations) {
        ReleaseTrackList(station);
        std::free(station.name);
        std::free(station.path);
        station.name = nullptr;
        station.path = nullptr;
    }
}

void StepTo(int32_t index) {
    // The guard ends the loop if the index never comes up, so a wrong index leaves some other
    // station current instead of hanging the test.
    for (int32_t guard = 0; Player.currentStation != index && guard < 2 * MaxFolderStations + 20;
         ++guard)
        StepStation(+1);
}

int32_t StreamPositionMs() {
    // Both values start at 0, which is the answer when no stream fills them in.
    int32_t current = 0;
    int32_t total = 0;
    GetStreamPosition(&current, &total);
    return current;
}

int32_t StreamLengthMs() {
    int32_t current = 0;
    int32_t total = 0;
    GetStreamPosition(&current, &total);
    return total;
}

std::filesystem::path WriteTrack(const TempDir& dir, const std::string& relative,
                                 int32_t lengthMs) {
    const auto file = dir.WriteFile(relative, mp3::TrackOfLength(lengthMs));
    SimCatalogAddStream(file.string(), lengthMs);
    return file;
}

void MakeStationFolders(const TempDir& game, const std::vector<StationFolder>& stations) {
    for (const StationFolder& station : stations) {
        // Made separately so that a station without lengths still gets its folder.
        game.MakeDir("mp3_stations/" + station.name);
        for (size_t k = 0; k < station.lengths.size(); ++k) {
            char name[16];
            // Two digits keep name order equal to track order for up to 100 tracks; t100.mp3 would
            // sort before t11.mp3.
            std::snprintf(name, sizeof name, "t%02d.mp3", int(k));
            WriteTrack(game, "mp3_stations/" + station.name + "/" + name, station.lengths[k]);
        }
    }
}
