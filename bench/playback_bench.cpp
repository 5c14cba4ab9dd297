// Cost of one processed frame of the plug-in: the key poll and the playback
// service, on Radio Off, with a folder station playing, and with the track
// list open (the list branch of the key poll). The simulated host's sound
// library plays in-memory streams into its null sink. Prints each frame's cost
// relative to the idle Radio Off frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "core/kit.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "core/stream_api.h"
#include "library/track_record.h"
#include "playback/playback_service.h"
#include "playback/station_selection.h"

namespace {

constexpr int TrackCount = 12;

// Start-up without a game folder, then one folder station of in-memory tracks
// made current, its stream open.
void SetUpPlayer(bool folderStationPlaying) {
    ResetPluginToLoaded();
    SimResetHost(SimConfig{});
    SimStartGraphics();
    FolderStation& station = Player.stations[0];
    station.name = strdup("Bench");
    station.path = strdup("bench");
    TrackRecord** link = &station.firstTrack;
    for (int i = 0; i < TrackCount; ++i) {
        auto* track = static_cast<TrackRecord*>(std::calloc(1, sizeof(TrackRecord)));
        std::snprintf(track->path, sizeof track->path, "bench\\%02d.mp3", i);
        track->title = strdup(track->path);
        SimCatalogAddStream(track->path, 3600000);
        *link = track;
        link = &track->next;
    }
    station.trackCount = TrackCount;
    station.panelShowFrames = DefaultPanelShowFrames;
    Player.folderCount = 1;
    Player.currentStation = RadioOffIndex();
    if (folderStationPlaying) {
        SelectStation(0);
        ServicePlayback();  // opens the stream
    }
}

void TearDownPlayer() {
    ResetPluginToLoaded();  // frees the station
    SimResetHost(SimConfig{});
}

void RunFrames(benchmark::State& state) {
    for (auto _ : state) {
        Sim().tickCount += 33;
        ServicePlayback();
        benchmark::DoNotOptimize(Player.stream);
    }
}

void BM_RadioOffFrame(benchmark::State& state) {
    SetUpPlayer(false);
    RunFrames(state);
    TearDownPlayer();
}

void BM_PlayingFrame(benchmark::State& state) {
    SetUpPlayer(true);
    RunFrames(state);
    if (Player.stream == nullptr) state.SkipWithError("the stream did not stay open");
    TearDownPlayer();
}

void BM_ListOpenFrame(benchmark::State& state) {
    SetUpPlayer(true);
    Player.listMode = true;
    RunFrames(state);
    TearDownPlayer();
}

BENCHMARK(BM_RadioOffFrame);
BENCHMARK(BM_PlayingFrame);
BENCHMARK(BM_ListOpenFrame);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, {
        {"BM_PlayingFrame", "BM_RadioOffFrame"},
        {"BM_ListOpenFrame", "BM_RadioOffFrame"},
    });
}
