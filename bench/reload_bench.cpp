// Cost of reloading the settings at every frame (RELOAD_CONFIG_KEY -1) while
// the file stays as it is, against the same frames with the default reload
// key, which only asks the keyboard: a playing folder station with its panel
// shown, each frame both of the host's events with every handler the plug-in
// added (the drawing on the null renderer). With nothing changed a reload
// frame looks at the file's size and time at most once, and only every half
// second, and reads nothing. The processed event alone is
// compared too: a look asks the system, which costs several times the
// plug-in's own processing of a frame.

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
// the bench station playing; each iteration is one frame of 33 ms: the
// processing event, and the drawing event unless `processedOnly`.
void RunFrames(benchmark::State& state, const char* settingsText, int32_t reloadKey,
               bool processedOnly) {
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
    SimSetPixelDrawing(false);  // the plug-in's own drawing work, not the renderer's
    FillBenchStation(TrackCount);
    PlayBenchTrack(0);
    for (auto _ : state) {
        Sim().tickCount += 33;
        RaiseEvent(FrameProcessEvent);
        if (!processedOnly) RaiseEvent(FrameDrawEvent);
        benchmark::DoNotOptimize(Player.stream);
    }
    if (Player.stream == nullptr) state.SkipWithError("the stream did not stay open");
    if (Settings.RELOAD_CONFIG_KEY != reloadKey) state.SkipWithError("the settings changed");
    TearDownBenchStation();
}

constexpr const char* PlainSettings = "[KEYBINDS]\r\nRELOAD_CONFIG_KEY=162\r\n";
constexpr const char* ReloadSettings = "[KEYBINDS]\r\nRELOAD_CONFIG_KEY=-1\r\n";

void BM_PlainFrame(benchmark::State& state) { RunFrames(state, PlainSettings, 162, false); }
void BM_ReloadModeFrame(benchmark::State& state) { RunFrames(state, ReloadSettings, -1, false); }
void BM_PlainProcessedFrame(benchmark::State& state) { RunFrames(state, PlainSettings, 162, true); }
void BM_ReloadModeProcessedFrame(benchmark::State& state) {
    RunFrames(state, ReloadSettings, -1, true);
}

BENCHMARK(BM_PlainFrame);
BENCHMARK(BM_ReloadModeFrame);
BENCHMARK(BM_PlainProcessedFrame);
BENCHMARK(BM_ReloadModeProcessedFrame);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_ReloadModeFrame", "BM_PlainFrame", 1.2},
                                       {"BM_ReloadModeProcessedFrame", "BM_PlainProcessedFrame"},
                                   });
}
