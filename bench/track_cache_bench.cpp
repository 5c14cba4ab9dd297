// Start-up and rescan costs with the track cache, on a game folder of ten
// stations of 1,000 tagged track files each (on the disk; their streams are
// catalog streams of the simulated sound library):
// - a start-up on an unchanged library, against listing the same folders
//   alone (what no cache can save);
// - a first start-up without a cache file, against the full scan with the
//   cache turned off (what every start cost before the cache);
// - a processed and drawn frame with the stations folder watched, against
//   the same frame with nothing watched;
// - the rescan of one station of 1,000 tracks after one new file, against a
//   frame (reported only).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_sound.h"
#include "bench/bench_library.h"
#include "bench/ratio_reporter.h"
#include "core/kit.h"
#include "core/lifecycle.h"
#include "core/player_state.h"
#include "core/plugin_reset.h"
#include "library/name_list.h"
#include "library/track_scan.h"
#include "playback/station_selection.h"
#include "playback/station_watch.h"

namespace fs = std::filesystem;

namespace {

constexpr int StationCount = 10;
constexpr int TracksPerStation = 1000;

using bench::CacheOff;
using bench::CacheOn;
using bench::TaggedFile;

const bench::Library& Library() {
    static const bench::Library library("cache-bench", StationCount, TracksPerStation);
    return library;
}


bool AllScanned() {
    if (Player.folderCount != StationCount) return false;
    for (int s = 0; s < StationCount; ++s)
        if (Player.stations[s].trackCount != TracksPerStation) return false;
    return true;
}

// Each iteration one start-up on a fresh host; `before` runs untimed first.
template <typename Before>
void RunStartUps(benchmark::State& state, const char* settings, Before before) {
    const bench::Library& library = Library();
    for (auto _ : state) {
        state.PauseTiming();
        library.FreshHost(settings);
        before();
        state.ResumeTiming();
        SimStartGraphics();
    }
    if (!AllScanned()) state.SkipWithError("the start-up did not list every track");
    ResetPluginToLoaded();
}

void BM_ListingAlone(benchmark::State& state) {
    const fs::path root = Library().path() / "mp3_stations";
    for (auto _ : state) {
        int32_t files = 0;
        for (int s = 0; s < StationCount; ++s) {
            const std::string folder = (root / ("Station " + std::to_string(s))).string();
            NameList names = ListFilesWithExtension(folder.c_str(), ".mp3");
            files += names.count;
            FreeNameList(names);
        }
        if (files != StationCount * TracksPerStation) state.SkipWithError("listing incomplete");
    }
}

void BM_StartUnchanged(benchmark::State& state) {
    // One start writes the cache the timed ones read.
    Library().FreshHost(CacheOn);
    Library().RemoveCache();
    SimStartGraphics();
    RunStartUps(state, CacheOn, [] {});
}

void BM_FirstStartNoCache(benchmark::State& state) {
    RunStartUps(state, CacheOn, [] { Library().RemoveCache(); });
}

void BM_FullScanCacheOff(benchmark::State& state) {
    RunStartUps(state, CacheOff, [] {});
}

// Start-up on the library, station 0 playing; then one frame per iteration.
void StartPlaying(bool watched) {
    Library().FreshHost(CacheOn);
    SimStartGraphics();
    if (!watched) StopStationWatch();
    SelectStation(0);
    SimRunFrame(33);
}

void RunFrames(benchmark::State& state, bool watched) {
    StartPlaying(watched);
    for (auto _ : state) {
        Sim().tickCount += 33;
        RaiseEvent(FrameProcessEvent);
        RaiseEvent(FrameDrawEvent);
        benchmark::DoNotOptimize(Player.stream);
    }
    if (Player.stream == nullptr) state.SkipWithError("the stream did not stay open");
    ResetPluginToLoaded();
}

void BM_PlainFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_WatchedFrame(benchmark::State& state) { RunFrames(state, true); }

// A new file in station 0, rescanned; the next iteration takes it away
// again, so each one rescans the station after one change.
void BM_RescanAfterOneNewFile(benchmark::State& state) {
    StartPlaying(true);
    const fs::path added = Library().path() / "mp3_stations" / "Station 0" / "new.mp3";
    SimCatalogAddStream(added.string(), 180000);
    bool present = false;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        if (present)
            fs::remove(added, ignored);
        else
            std::ofstream(added, std::ios::binary) << TaggedFile(0, 9999);
        present = !present;
        state.ResumeTiming();
        RescanChangedStations();
        WaitForLibrary();
    }
    std::error_code ignored;
    fs::remove(added, ignored);
    if (Player.stream == nullptr) state.SkipWithError("the stream did not stay open");
    ResetPluginToLoaded();
}

// The library worker does the start-ups' and the rescan's disk work on its
// own thread, and the host waits for it: those are timed by the clock, not
// by the game thread's processor time.
BENCHMARK(BM_ListingAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstStartNoCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullScanCacheOff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFrame);
BENCHMARK(BM_WatchedFrame);
BENCHMARK(BM_RescanAfterOneNewFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_StartUnchanged", "BM_ListingAlone", 1.5},
                                       {"BM_FirstStartNoCache", "BM_FullScanCacheOff", 1.1},
                                       {"BM_WatchedFrame", "BM_PlainFrame", 1.05},
                                       {"BM_RescanAfterOneNewFile", "BM_PlainFrame"},
                                   });
}
