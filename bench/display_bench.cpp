// Cost of one drawn frame of the plug-in's display, with the simulated host's
// recorder and pixel drawing off (the plug-in's own work), and once with the
// renderer drawing. Prints the list frame's cost relative to the panel frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "bench/ratio_reporter.h"
#include "config/settings.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "display/display_driver.h"
#include "library/track_record.h"

namespace {

char* Copy(const char* text) {
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

// One folder station of `count` tracks with long tags, current, playing its
// last track (the panel walks the whole list to it), the device shown.
void SetUpStation(int count) {
    ResetPluginToLoaded();
    SimResetHost(SimConfig{});
    SimSetDisplayRecording(false);
    FolderStation& station = Player.stations[0];
    station.name = Copy("A station folder with a long name");
    TrackRecord** link = &station.firstTrack;
    for (int i = 0; i < count; ++i) {
        auto* track = static_cast<TrackRecord*>(std::calloc(1, sizeof(TrackRecord)));
        char title[64];
        std::snprintf(title, sizeof title, "Track title number %d that scrolls", i);
        track->title = Copy(title);
        track->artist = Copy("An artist with a long name");
        track->album = Copy("Album");
        *link = track;
        link = &track->next;
    }
    station.trackCount = count;
    Player.folderCount = 1;
    Player.currentStation = 0;
    HostUserTrackList() = station.firstTrack;
    HostUserTrackCount() = count;
    HostUserTrackIndex() = count - 1;
    Player.slideOffset = 0.0f;
}

void TearDownStation() {
    FolderStation& station = Player.stations[0];
    for (TrackRecord* track = station.firstTrack; track != nullptr;) {
        TrackRecord* next = track->next;
        std::free(track->title);
        std::free(track->artist);
        std::free(track->album);
        std::free(track);
        track = next;
    }
    std::free(station.name);
    station = FolderStation{};
    HostUserTrackList() = nullptr;
    ResetPluginToLoaded();
}

void OpenList(int cursor) {
    Player.listMode = true;
    Player.listFade = 255.0f;
    Player.listFadeStep = 0.0f;
    Player.listCursor = cursor;
}

void RunFrames(benchmark::State& state) {
    for (auto _ : state) {
        SimDisplayBeginFrame();
        DrawDisplay();
        benchmark::DoNotOptimize(Player.drawFrameCount);
    }
}

void BM_PanelFrame(benchmark::State& state) {
    SetUpStation(int(state.range(0)));
    SimSetPixelDrawing(false);
    RunFrames(state);
    TearDownStation();
}

void BM_ListFrame(benchmark::State& state) {
    SetUpStation(int(state.range(0)));
    SimSetPixelDrawing(false);
    OpenList(int(state.range(0)) - 1);
    RunFrames(state);
    TearDownStation();
}

void BM_PanelFrameDrawn(benchmark::State& state) {
    SetUpStation(int(state.range(0)));
    RunFrames(state);
    TearDownStation();
}

void BM_ListFrameDrawn(benchmark::State& state) {
    SetUpStation(int(state.range(0)));
    OpenList(int(state.range(0)) - 1);
    RunFrames(state);
    TearDownStation();
}

BENCHMARK(BM_PanelFrame)->Arg(10)->Arg(1000);
BENCHMARK(BM_ListFrame)->Arg(10)->Arg(1000);
BENCHMARK(BM_PanelFrameDrawn)->Arg(10);
BENCHMARK(BM_ListFrameDrawn)->Arg(10);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_ListFrame/10", "BM_PanelFrame/10"},
                                       {"BM_ListFrame/1000", "BM_PanelFrame/1000"},
                                       {"BM_ListFrameDrawn/10", "BM_PanelFrameDrawn/10"},
                                       {"BM_PanelFrameDrawn/10", "BM_PanelFrame/10"},
                                       {"BM_ListFrameDrawn/10", "BM_ListFrame/10"},
                                   });
}
