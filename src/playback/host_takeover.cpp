#include "playback/host_takeover.h"

#include "core/host_addresses.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_list_release.h"
#include "library/track_scan.h"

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
        // first, so a station is never listed twice and nothing leaks.
        ReleaseTrackList(station);
        // A station the host has released has no folder left to scan.
        if (station.path == nullptr) continue;
        ScanStation(i);
    }
    HostUserTrackList() = Player.stations[0].firstTrack;
    HostUserTrackCount() = Player.stations[0].trackCount;
}
