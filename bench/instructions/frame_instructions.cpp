// Instructions per processed and per drawn frame of the plug-in on the null
// host (the simulated host without renderer or decoder: no pixels, catalog
// streams into the null sink), counted by callgrind. Unlike a time, the count
// is the same on every run and nearly the same on every machine, so a change
// that doubles the per-frame work shows in review.
//
// tools/bench.sh runs it as
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=OUT frame_instructions
// Collection is on only while the plug-in's frame event runs. After each
// scene's measured frames the counts are dumped under the name
// "<scene>|<processed or drawn>|<frames>", one file each (OUT.1, OUT.2, ...).

#include <valgrind/callgrind.h>
#include <valgrind/valgrind.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_sound.h"
#include "bench/bench_station.h"
#include "core/kit.h"
#include "playback/station_selection.h"

namespace {

constexpr int WarmUpFrames = 30;
constexpr int MeasuredFrames = 100;
constexpr uint32_t FrameMs = 33;

enum class Counted { Processed, Drawn };

// One host frame as the simulated host's frame loop runs it, with collection
// on around the counted event only. `reopen` closes the stream first (as a
// chosen track does), so that the processed frame opens the track again.
void Frame(Counted counted, bool reopen) {
    if (reopen) StopStream();
    Sim().tickCount += FrameMs;
    if (counted == Counted::Processed) CALLGRIND_TOGGLE_COLLECT;
    RaiseEvent(FrameProcessEvent);
    if (counted == Counted::Processed) CALLGRIND_TOGGLE_COLLECT;
    SimRunHostMusicCall();
    SimDisplayBeginFrame();
    if (counted == Counted::Drawn) CALLGRIND_TOGGLE_COLLECT;
    RaiseEvent(FrameDrawEvent);
    if (counted == Counted::Drawn) CALLGRIND_TOGGLE_COLLECT;
    SimSoundEndFrame();
}

void Measure(const char* scene, Counted counted, bool reopen) {
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < MeasuredFrames; ++i) Frame(counted, reopen);
    const std::string name = std::string(scene) + "|" +
                             (counted == Counted::Processed ? "processed" : "drawn") + "|" +
                             std::to_string(MeasuredFrames);
    CALLGRIND_DUMP_STATS_AT(name.c_str());
}

struct Scene {
    const char* name;
    int32_t trackCount;
    int32_t track;  // -1: Radio Off stays current
    bool listOpen;
    bool reopen;
};

// Tracks and cursors count from 0.
constexpr Scene Scenes[] = {
    {"Radio Off", 12, -1, false, false},
    {"playing track 5 of 12, panel shown", 12, 5, false, false},
    {"list open, cursor 5 of 10", 10, 5, true, false},
    {"list open, cursor 9999 of 10000", 10000, 9999, true, false},
    {"opening track 5 of 10", 10, 5, false, true},
    {"opening track 9999 of 10000", 10000, 9999, false, true},
};

}  // namespace

int main() {
    if (RUNNING_ON_VALGRIND == 0)
        std::printf("frame_instructions counts only under callgrind (see tools/bench.sh)\n");
    for (const Scene& scene : Scenes) {
        SetUpBenchStation(scene.trackCount);
        if (scene.track >= 0) PlayBenchTrack(scene.track);
        if (scene.listOpen) OpenBenchList(scene.track);
        for (int i = 0; i < WarmUpFrames; ++i) SimRunFrame(FrameMs);
        Measure(scene.name, Counted::Processed, scene.reopen);
        Measure(scene.name, Counted::Drawn, scene.reopen);
        TearDownBenchStation();
    }
    return 0;
}
