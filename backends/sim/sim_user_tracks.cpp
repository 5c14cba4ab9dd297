#include "backends/sim/sim_user_tracks.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backends/sim/sim_host_state.h"
#include "library/track_record.h"

// The plug-in's records take the place of the host's entries.
static_assert(offsetof(SimHostTrackEntry, path) == offsetof(TrackRecord, path));
static_assert(offsetof(SimHostTrackEntry, lengthMs) == offsetof(TrackRecord, lengthMs));
static_assert(offsetof(SimHostTrackEntry, next) == offsetof(TrackRecord, next));

SimUserTrackPlayer& SimUserTracks() {
    static SimUserTrackPlayer player;
    return player;
}

namespace {

void FreeOwnList() {
    SimUserTrackPlayer& player = SimUserTracks();
    for (SimHostTrackEntry* entry = player.ownList; entry != nullptr;) {
        SimHostTrackEntry* next = entry->next;
        std::free(entry);
        entry = next;
    }
    player.ownList = nullptr;
}

}  // namespace

void SimHostBuildUserTracks() {
    SimUserTrackPlayer& player = SimUserTracks();
    ++player.ownBuilds;
    FreeOwnList();
    SimHostTrackEntry* last = nullptr;
    for (int32_t i = 0; i < player.ownTrackCount; ++i) {
        auto* entry = static_cast<SimHostTrackEntry*>(std::calloc(1, sizeof(SimHostTrackEntry)));
        if (entry == nullptr) break;
        std::snprintf(entry->path, sizeof entry->path, "mp3\\own%02d.mp3", int(i));
        entry->lengthMs = 180000;
        if (last == nullptr)
            player.ownList = entry;
        else
            last->next = entry;
        last = entry;
    }
    // The host's variables hold its own entries, which share the first fields
    // of the plug-in's records.
    Sim().userTrackList = reinterpret_cast<TrackRecord*>(player.ownList);
    Sim().userTrackCount = player.ownTrackCount;
    Sim().userTrackIndex = 0;
}

void SimHostFreeUserTracks() {
    ++SimUserTracks().ownFrees;
    FreeOwnList();
    Sim().userTrackList = nullptr;
    Sim().userTrackCount = 0;
}

void SimHostUserTracksReset() {
    FreeOwnList();
    SimUserTracks() = SimUserTrackPlayer{};
}

std::vector<std::string> SimHostReadUserTracks(int32_t limit) {
    // The host knows only its own entry layout; it reads the fields it knows
    // at their offsets, whoever built the entry.
    std::vector<std::string> paths;
    const auto* entry = reinterpret_cast<const unsigned char*>(Sim().userTrackList);
    while (entry != nullptr && int32_t(paths.size()) < limit) {
        char path[sizeof(SimHostTrackEntry::path) + 1] = {};
        std::memcpy(path, entry + offsetof(SimHostTrackEntry, path), sizeof path - 1);
        paths.push_back(path);
        std::memcpy(&entry, entry + offsetof(SimHostTrackEntry, next), sizeof entry);
    }
    return paths;
}
