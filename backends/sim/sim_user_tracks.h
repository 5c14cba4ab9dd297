#pragma once

// The host's own user-track player: it builds its list when a game starts and
// frees it when the game is left, each through a call site of its code, which
// the plug-in may have redirected to its own functions.

#include <cstdint>
#include <string>
#include <vector>

// An entry of the host's own user-track list.
struct SimHostTrackEntry {
    char path[260];
    int32_t lengthMs;
    int32_t reserved1;
    SimHostTrackEntry* next;
    void* reserved2;
};

struct SimUserTrackPlayer {
    int32_t ownTrackCount = 3;  // files the host finds for its own list
    SimHostTrackEntry* ownList = nullptr;
    int ownBuilds = 0;
    int ownFrees = 0;
};

SimUserTrackPlayer& SimUserTracks();

// The host's own routines, the former targets of the two call sites.
void SimHostBuildUserTracks();
void SimHostFreeUserTracks();
// Frees the host's own list and forgets the counts.
void SimHostUserTracksReset();

// The host's player reading its list in place: the paths of the entries from
// the host's list variable along `next`, at most `limit` of them.
std::vector<std::string> SimHostReadUserTracks(int32_t limit);
