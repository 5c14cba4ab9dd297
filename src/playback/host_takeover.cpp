#include "playback/host_takeover.h"

#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/saved_track.h"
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
    // first, its position saved as a station change saves it, so the scan
    // below never opens a second stream beside it; the current folder
    // station's live track moves from the host's variables into its slot.
    LeaveStation();
    ForgetOpenRun();  // files gone before may be back
    if (FolderStation* current = CurrentFolderStation())
        current->savedTrackIndex = HostUserTrackIndex();

    HostUserTrackList() = nullptr;
    HostUserTrackCount() = 0;
    HostUserTrackIndex() = 0;
    for (int32_t i = 0; i < Player.folderCount; ++i) {
        FolderStation& station = Player.stations[i];
        // A station keeps its saved track, by its file, and its position
        // while that file is still in its new list: files added or removed
        // before it move its index.
        NoteSavedTrack(station);
        ScanStation(i);
        FindSavedTrack(station);
    }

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
