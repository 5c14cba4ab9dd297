#include "playback/host_takeover.h"

#include <cstring>

#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/library_worker.h"
#include "library/saved_track.h"
#include "library/track_index.h"
#include "library/track_list_release.h"
#include "library/track_record.h"
#include "library/track_scan.h"
#include "playback/station_selection.h"
#include "playback/unopened_files.h"

bool InstallHostPatches() {
    // mov eax, 1; ret: the host's check always answers 1.
    constexpr uint8_t CheckAnswersOne[] = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3};
    return PatchCall(HostAddress(HostRole::TrackListBuildCall), RebuildTrackLists) &&
           PatchCall(HostAddress(HostRole::TrackListFreeCall), ReleaseFolderStations) &&
           PatchBytes(HostAddress(HostRole::UserTrackCheck), CheckAnswersOne,
                      sizeof CheckAnswersOne);
}

void RebuildTrackLists() {
    // The host may rebuild while one of our stations plays. Its stream goes
    // first, its position saved as a station change saves it; the current
    // folder station's live track moves from the host's variables into its
    // slot.
    LeaveStation();
    ForgetOpenRun();  // files gone before may be back
    if (FolderStation* current = CurrentFolderStation())
        current->savedTrackIndex = HostUserTrackIndex();
    PublishShownStation();
    // Every station is read again beside the game; each new list takes the
    // place of the one the host sees now as it comes.
    AskLibraryWork(LibraryJob::AllStations);
}

void PublishShownStation() {
    // The current station stays current. The host's variables describe its
    // list as selecting it would (station 0's while no folder station is
    // current), so the device and the host agree on what plays.
    FolderStation* current = CurrentFolderStation();
    const FolderStation& shown = current != nullptr ? *current : Player.stations[0];
    HostUserTrackList() = shown.firstTrack;
    HostUserTrackCount() = shown.trackCount;
    HostUserTrackIndex() = shown.savedTrackIndex;
    if (current != nullptr) Player.listCursor = current->savedTrackIndex;
}

void InstallScannedStation(int32_t index, FolderStation& scanned) {
    if (index < 0 || index >= Player.folderCount || index >= MaxFolderStations) return;
    FolderStation& station = Player.stations[index];
    FolderStation* current = CurrentFolderStation();
    const bool isCurrent = current == &station;
    if (isCurrent) station.savedTrackIndex = HostUserTrackIndex();
    // A station keeps its saved track, by its file, and its position while
    // that file is still in its new list: files added or removed before it
    // move its index.
    NoteSavedTrack(station);
    char playing[sizeof station.savedTrackPath];
    std::memcpy(playing, station.savedTrackPath, sizeof playing);

    // The host must never see the records freed below.
    const bool published = isCurrent || (current == nullptr && index == 0);
    if (published) {
        HostUserTrackList() = nullptr;
        HostUserTrackCount() = 0;
        HostUserTrackIndex() = 0;
    }
    MoveTrackList(station, scanned);
    FindSavedTrack(station);
    if (!published) return;
    HostUserTrackList() = station.firstTrack;
    HostUserTrackCount() = station.trackCount;
    HostUserTrackIndex() = station.savedTrackIndex;
    if (!isCurrent) return;

    const TrackRecord* now = StationTrackAt(station, station.savedTrackIndex);
    const bool samefile = now != nullptr && std::strcmp(now->path, playing) == 0;
    // The stream plays the file it opened; once that file is gone from the
    // list, the station moves on to the file at its place, from its start.
    if (!samefile) StopStream();
    ForgetOpenRun();  // files that would not open may be back
    if (Player.listCursor >= station.trackCount)
        Player.listCursor = station.trackCount > 0 ? station.trackCount - 1 : 0;
}
