#include "playback/host_takeover.h"

#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_list_release.h"
#include "library/track_scan.h"
#include "playback/station_selection.h"

void InstallHostPatches() {
    PatchCall(HostAddress(HostRole::TrackListBuildCall), RebuildTrackLists);
    PatchCall(HostAddress(HostRole::TrackListFreeCall), ReleaseFolderStations);
    // mov eax, 1; ret: the host's check always answers 1.
    const uint32_t check = HostAddress(HostRole::UserTrackCheck);
    PatchByte(check, 0xB8);
    PatchWord32(check + 1, 1);
    PatchByte(check + 5, 0xC3);
}

void RebuildTrackLists() {
    HostUserTrackList() = nullptr;
    HostUserTrackCount() = 0;
    HostUserTrackIndex() = 0;
    for (int32_t i = 0; i < Player.folderCount; ++i) {
        FolderStation& station = Player.stations[i];
        // The host may rebuild while the lists are filled: the old records go
        // first, so a station is never listed twice and nothing leaks. Its
        // saved track and position named old records and start over.
        ReleaseTrackList(station);
        station.savedTrackIndex = 0;
        station.savedPositionMs = 0;
        // A station the host has released has no folder left to scan.
        if (station.path == nullptr) continue;
        ScanStation(i);
    }
    HostUserTrackList() = Player.stations[0].firstTrack;
    HostUserTrackCount() = Player.stations[0].trackCount;

    // The host now plays station 0 from its first track. A folder station that
    // was current follows it there, so the device and the host agree on what
    // plays and the track sequence counts in the right list.
    if (CurrentFolderStation() != nullptr) {
        StopStream();
        Player.currentStation = 0;
        Player.listCursor = 0;
    }
}
