// Cost of one drawn frame of the plug-in's display, with the simulated host's
// recorder and pixel drawing off (the plug-in's own work), and once with the
// renderer drawing. Prints the list frame's cost relative to the panel frame,
// and a list frame deep in a long list relative to one in a short list.

#include <benchmark/benchmark.h>

#include "backends/sim/sim_display.h"
#include "bench/bench_station.h"
#include "bench/ratio_reporter.h"
#include "core/player_state.h"
#include "display/display_driver.h"

namespace {

// Station 0 playing track `track` of `count`, the device shown.
void SetUpStation(int32_t count, int32_t track) {
    SetUpBenchStation(count);
    PlayBenchTrack(track);
}

void RunFrames(benchmark::State& state) {
    for (auto _ : state) {
        SimDisplayBeginFrame();
        DrawDisplay();
        benchmark::DoNotOptimize(Player.drawFrameCount);
    }
}

// Arg: the track count; the last track plays (the panel looks it up).
void BM_PanelFrame(benchmark::State& state) {
    SetUpStation(int32_t(state.range(0)), int32_t(state.range(0)) - 1);
    SimSetPixelDrawing(false);
    RunFrames(state);
    TearDownBenchStation();
}

// Arg: the track count; the cursor on the last track.
void BM_ListFrame(benchmark::State& state) {
    SetUpStation(int32_t(state.range(0)), int32_t(state.range(0)) - 1);
    SimSetPixelDrawing(false);
    OpenBenchList(int32_t(state.range(0)) - 1);
    RunFrames(state);
    TearDownBenchStation();
}

// Args: the track count and the cursor (also the playing track).
void BM_ListFrameAt(benchmark::State& state) {
    SetUpStation(int32_t(state.range(0)), int32_t(state.range(1)));
    SimSetPixelDrawing(false);
    OpenBenchList(int32_t(state.range(1)));
    RunFrames(state);
    TearDownBenchStation();
}

void BM_PanelFrameDrawn(benchmark::State& state) {
    SetUpStation(int32_t(state.range(0)), int32_t(state.range(0)) - 1);
    RunFrames(state);
    TearDownBenchStation();
}

void BM_ListFrameDrawn(benchmark::State& state) {
    SetUpStation(int32_t(state.range(0)), int32_t(state.range(0)) - 1);
    OpenBenchList(int32_t(state.range(0)) - 1);
    RunFrames(state);
    TearDownBenchStation();
}

BENCHMARK(BM_PanelFrame)->Arg(10)->Arg(1000);
BENCHMARK(BM_ListFrame)->Arg(10)->Arg(1000);
BENCHMARK(BM_ListFrameAt)->Args({10, 5})->Args({10000, 9999});
BENCHMARK(BM_PanelFrameDrawn)->Arg(10);
BENCHMARK(BM_ListFrameDrawn)->Arg(10);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_ListFrame/10", "BM_PanelFrame/10"},
                                       {"BM_ListFrame/1000", "BM_PanelFrame/1000"},
                                       {"BM_ListFrameDrawn/10", "BM_PanelFrameDrawn/10"},
                                       {"BM_PanelFrameDrawn/10", "BM_PanelFrame/10", 100.0},
                                       {"BM_ListFrameDrawn/10", "BM_ListFrame/10"},
                                       {"BM_ListFrameAt/10000/9999", "BM_ListFrameAt/10/5", 1.2},
                                   });
}
