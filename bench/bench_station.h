#pragma once

// The scene every benchmark and the instruction count share: the plug-in
// started on the simulated host without a game folder, then one folder station
// of in-memory tracks made by hand in slot 0, as the scan would leave it
// (records linked both ways, their index built). Each track has long tags (so
// rows and the panel scroll) and plays a catalog stream of the simulated sound
// library (so it opens and plays into the null sink).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/track_index.h"
#include "library/track_record.h"
#include "playback/playback_service.h"
#include "playback/station_selection.h"

inline constexpr int32_t BenchTrackLengthMs = 3600000;  // no track ends while measured
// Every track is the same in-memory file: the simulated sound library finds a
// file in a sorted catalog, whose cost depends on where the name stands in it,
// while the real library's does not depend on the station at all. So a ratio
// between a short and a long station shows the plug-in's own work.
inline constexpr const char* BenchTrackPath = "bench\\track.mp3";

inline char* BenchCopy(const char* text) {
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

// Station 0 with `count` tracks after a start-up that found no station
// folders; Radio Off stays current.
inline void FillBenchStation(int32_t count) {
    FolderStation& station = Player.stations[0];
    station.name = BenchCopy("A station folder with a long name");
    station.path = BenchCopy("bench");
    TrackRecord* last = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* track = static_cast<TrackRecord*>(std::calloc(1, sizeof(TrackRecord)));
        std::snprintf(track->path, sizeof track->path, "%s", BenchTrackPath);
        char title[64];
        std::snprintf(title, sizeof title, "Track title number %d that scrolls", int(i));
        track->title = BenchCopy(title);
        track->artist = BenchCopy("An artist with a long name");
        track->album = BenchCopy("Album");
        track->lengthMs = BenchTrackLengthMs;
        track->prev = last;
        (last == nullptr ? station.firstTrack : last->next) = track;
        last = track;
    }
    SimCatalogAddStream(BenchTrackPath, BenchTrackLengthMs);
    station.trackCount = count;
    SyncTrackIndex(station);
    station.panelShowFrames = DefaultPanelShowFrames;
    Player.folderCount = 1;
    Player.currentStation = RadioOffIndex();
}

// Start-up, then station 0 with `count` tracks; Radio Off stays current. The
// display's call recording is off (it allocates per call).
inline void SetUpBenchStation(int32_t count) {
    ResetPluginToLoaded();
    SimResetHost(SimConfig{});
    SimStartGraphics();
    SimSetDisplayRecording(false);
    FillBenchStation(count);
}

// Makes station 0 current at track `index` and opens its stream.
inline void PlayBenchTrack(int32_t index) {
    Player.stations[0].savedTrackIndex = index;
    SelectStation(0);
    ServicePlayback();
    Player.slideOffset = 0.0f;
}

// The list open with its cursor at `cursor`, held fully visible.
inline void OpenBenchList(int32_t cursor) {
    Player.listMode = true;
    Player.listFade = 255.0f;
    Player.listFadeStep = 0.0f;
    Player.listCursor = cursor;
}

// Frees the station (through the plug-in's own release) and resets the host.
inline void TearDownBenchStation() {
    ResetPluginToLoaded();
    SimResetHost(SimConfig{});
}
