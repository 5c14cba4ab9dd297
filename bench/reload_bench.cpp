// Cost of reloading the settings at every frame (RELOAD_CONFIG_KEY -1) while
// the file stays as it is: a processed frame of a playing folder station in
// that mode against the same frame with the default reload key, which only
// asks the keyboard. With nothing changed the reload looks at the file's size
// and time once and reads nothing.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "backends/sim/sim_host.h"
#include "bench/bench_station.h"
#include "bench/ratio_reporter.h"
#include "config/settings.h"
#include "core/kit.h"
#include "core/player_state.h"

namespace {

constexpr int32_t TrackCount = 12;

// A game folder of its own holding only the settings file, removed again at
// the end.
class BenchGameFolder {
public:
    explicit BenchGameFolder(const char* settingsText)
        : path_(std::filesystem::temp_directory_path() /
                ("jukelo-reload-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_ / "scripts");
        std::ofstream(path_ / "scripts" / "jukelo.ini", std::ios::binary) << settingsText;
    }
    ~BenchGameFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Start-up on the folder (the settings read, the reload handler added), then
// the bench station playing; each iteration is one processed frame, every
// handler of the event as the host raises them.
void RunProcessedFrames(benchmark::State& state, const char* settingsText, int32_t reloadKey) {
    const BenchGameFolder folder(settingsText);
    ResetPluginToLoaded();
    SimConfig config;
    config.gameDir = folder.str();
    SimResetHost(config);
    SimStartGraphics();
    if (Settings.RELOAD_CONFIG_KEY != reloadKey || FrameProcessEvent.count != 2) {
        state.SkipWithError("the settings file did not set up the reload");
        return;
    }
    SimSetDisplayRecording(false);
    FillBenchStation(TrackCount);
    PlayBenchTrack(0);
    for (auto _ : state) {
        Sim().tickCount += 33;
        RaiseEvent(FrameProcessEvent);
        benchmark::DoNotOptimize(Player.stream);
    }
    if (Player.stream == nullptr) state.SkipWithError("the stream did not stay open");
    if (Settings.RELOAD_CONFIG_KEY != reloadKey) state.SkipWithError("the settings changed");
    TearDownBenchStation();
}

void BM_PlainFrame(benchmark::State& state) {
    RunProcessedFrames(state, "[KEYBINDS]\r\nRELOAD_CONFIG_KEY=162\r\n", 162);
}

void BM_ReloadModeFrame(benchmark::State& state) {
    RunProcessedFrames(state, "[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\n", -1);
}

BENCHMARK(BM_PlainFrame);
BENCHMARK(BM_ReloadModeFrame);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, {{"BM_ReloadModeFrame", "BM_PlainFrame", 1.2}});
}
