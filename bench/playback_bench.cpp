// Cost of one processed frame of the plug-in: the key poll and the playback
// service, on Radio Off, with a folder station playing, and with the track
// list open (the list branch of the key poll); and of opening a track by its
// index. The simulated host's sound library plays in-memory streams into its
// null sink. Prints each frame's cost relative to the idle Radio Off frame,
// and the costs deep in a long list relative to a short one.

#include <benchmark/benchmark.h>

#include "backends/sim/sim_host.h"
#include "bench/bench_station.h"
#include "bench/ratio_reporter.h"
#include "core/player_state.h"
#include "playback/playback_service.h"
#include "playback/station_selection.h"

namespace {

constexpr int32_t TrackCount = 12;

void RunFrames(benchmark::State& state) {
    for (auto _ : state) {
        Sim().tickCount += 33;
        ServicePlayback();
        benchmark::DoNotOptimize(Player.stream);
    }
}

void BM_RadioOffFrame(benchmark::State& state) {
    SetUpBenchStation(TrackCount);
    RunFrames(state);
    TearDownBenchStation();
}

void BM_PlayingFrame(benchmark::State& state) {
    SetUpBenchStation(TrackCount);
    PlayBenchTrack(0);
    RunFrames(state);
    if (Player.stream == nullptr) state.SkipWithError("the stream did not stay open");
    TearDownBenchStation();
}

void BM_ListOpenFrame(benchmark::State& state) {
    SetUpBenchStation(TrackCount);
    PlayBenchTrack(0);
    Player.listMode = true;
    RunFrames(state);
    TearDownBenchStation();
}

// Args: the track count and the playing track.
void BM_PlayingFrameAt(benchmark::State& state) {
    SetUpBenchStation(int32_t(state.range(0)));
    PlayBenchTrack(int32_t(state.range(1)));
    RunFrames(state);
    if (Player.stream == nullptr) state.SkipWithError("the stream did not stay open");
    TearDownBenchStation();
}

// Args: the track count and the track to open. Each iteration closes the
// stream and opens the track again, as a chosen track does.
void BM_OpenTrackAt(benchmark::State& state) {
    SetUpBenchStation(int32_t(state.range(0)));
    PlayBenchTrack(int32_t(state.range(1)));
    for (auto _ : state) {
        StopStream();
        OpenStationStream();
        benchmark::DoNotOptimize(Player.stream);
    }
    if (Player.stream == nullptr) state.SkipWithError("the track did not open");
    TearDownBenchStation();
}

BENCHMARK(BM_RadioOffFrame);
BENCHMARK(BM_PlayingFrame);
BENCHMARK(BM_ListOpenFrame);
BENCHMARK(BM_PlayingFrameAt)->Args({10, 5})->Args({10000, 9999});
BENCHMARK(BM_OpenTrackAt)->Args({10, 5})->Args({10000, 9999});

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(
        argc, argv,
        {
            {"BM_PlayingFrame", "BM_RadioOffFrame"},
            {"BM_ListOpenFrame", "BM_RadioOffFrame"},
            {"BM_PlayingFrameAt/10000/9999", "BM_PlayingFrameAt/10/5", 1.2},
            {"BM_OpenTrackAt/10000/9999", "BM_OpenTrackAt/10/5", 1.2},
        });
}
