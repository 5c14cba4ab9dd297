// What the library worker spares the game, on game folders of tagged track
// files on the disk (ten stations of 1,000 files, and ten of 10):
// - the game thread's processor time in a first start (no cache) with
//   10 x 1,000 new tracks, against one with 10 x 10: the scan runs beside
//   it, so the two should cost the game about the same;
// - the worker's whole first scan of the 10 x 1,000 files (the clock from
//   the start-up to the last station in place), against reading the same
//   files' bytes whole, one after another;
// - the worst processed frame while 200 files are copied into the playing,
//   watched station at 50 a second, against the worst of as many frames of
//   a quiet library (worst against worst: both see the same scheduling).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/bench_library.h"
#include "bench/ratio_reporter.h"
#include "core/lifecycle.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "library/library_worker.h"
#include "playback/station_selection.h"

namespace fs = std::filesystem;

namespace {

const bench::Library& Large() {
    static const bench::Library library("worker-large", 10, 1000);
    return library;
}

const bench::Library& Small() {
    static const bench::Library library("worker-small", 10, 10);
    return library;
}

bool AllListed(const bench::Library& library) {
    if (Player.folderCount != library.stations()) return false;
    for (int s = 0; s < library.stations(); ++s)
        if (Player.stations[s].trackCount != library.tracksPerStation()) return false;
    return true;
}

// A first start (no cache) with the library beside the host's graphics
// start-up: timed up to the start-up's end alone (the game thread's part; the
// scan is waited for untimed), or up to the last station in place.
void RunFirstStarts(benchmark::State& state, const bench::Library& library, bool wholeScan) {
    for (auto _ : state) {
        state.PauseTiming();
        library.FreshHost(bench::CacheOn, true);
        library.RemoveCache();
        state.ResumeTiming();
        SimStartGraphics();
        if (!wholeScan) state.PauseTiming();
        WaitForLibrary();
        if (!wholeScan) state.ResumeTiming();
    }
    if (!AllListed(library)) state.SkipWithError("the start did not list every track");
    ResetPluginToLoaded();
}

void BM_FirstStartGameThread10x1000(benchmark::State& state) {
    RunFirstStarts(state, Large(), false);
}
void BM_FirstStartGameThread10x10(benchmark::State& state) {
    RunFirstStarts(state, Small(), false);
}
void BM_WorkerFirstScan10x1000(benchmark::State& state) { RunFirstStarts(state, Large(), true); }

void BM_ReadBytesRaw10x1000(benchmark::State& state) {
    const bench::Library& library = Large();
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& track : library.tracks()) {
            std::FILE* file = std::fopen(track.c_str(), "rb");
            if (file == nullptr) continue;
            for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
                total += got;
            std::fclose(file);
        }
        benchmark::DoNotOptimize(total);
    }
}

constexpr int CopiedFiles = 200;
constexpr int CopiesPerSecond = 50;
constexpr uint32_t FrameMs = 16;

// Station 0 of the large library playing, the library beside the frames;
// frames in real time for as long as the copying takes, each timed; the
// iteration's time is the worst frame's.
void RunFramesWhileCopying(benchmark::State& state, bool copying) {
    const bench::Library& library = Large();
    const fs::path station = library.path() / "mp3_stations" / "Station 0";
    for (auto _ : state) {
        library.FreshHost(bench::CacheOn, false);
        SimStartGraphics();  // the cache written, the lists in place
        ResetPluginToLoaded();
        library.FreshHost(bench::CacheOn, true);
        SimStartGraphics();
        WaitForLibrary();
        SelectStation(0);
        SimRunFrame(FrameMs);

        std::atomic<bool> done{false};
        std::thread copier([&] {
            for (int k = 0; k < CopiedFiles && copying; ++k) {
                char name[32];
                std::snprintf(name, sizeof name, "copied %04d.mp3", k);
                std::ofstream(station / name, std::ios::binary) << bench::TaggedFile(0, k);
                std::this_thread::sleep_for(std::chrono::milliseconds(1000 / CopiesPerSecond));
            }
            if (!copying)
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(CopiedFiles * 1000 / CopiesPerSecond));
            done = true;
        });
        double worst = 0.0;
        while (!done) {
            const auto begin = std::chrono::steady_clock::now();
            SimRunFrame(FrameMs);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
            worst = std::max(worst, took.count());
            std::this_thread::sleep_for(std::chrono::milliseconds(FrameMs));
        }
        copier.join();
        state.SetIterationTime(worst);
        StopLibraryWorker(PlatformWaitForever);
        ResetPluginToLoaded();
        for (int k = 0; k < CopiedFiles; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "copied %04d.mp3", k);
            std::error_code ignored;
            fs::remove(station / name, ignored);
        }
    }
}

void BM_WorstFrameWhileCopying(benchmark::State& state) { RunFramesWhileCopying(state, true); }
void BM_WorstFrameQuiet(benchmark::State& state) { RunFramesWhileCopying(state, false); }

BENCHMARK(BM_FirstStartGameThread10x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStartGameThread10x10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerFirstScan10x1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBytesRaw10x1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorstFrameWhileCopying)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_WorstFrameQuiet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(
        argc, argv,
        {
            {"BM_FirstStartGameThread10x1000", "BM_FirstStartGameThread10x10", 1.5},
            {"BM_WorkerFirstScan10x1000", "BM_ReadBytesRaw10x1000", 1.5},
            {"BM_WorstFrameWhileCopying", "BM_WorstFrameQuiet", 3.0},
        });
}
