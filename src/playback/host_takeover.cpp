#include "playback/host_takeover.h"

#include "core/host_game.h"
#include "core/player_state.h"
#include "library/track_scan.h"

void InstallHostPatches() {}

void RebuildTrackLists() {
    HostUserTrackList() = nullptr;
    HostUserTrackCount() = 0;
    HostUserTrackIndex() = 0;
}
