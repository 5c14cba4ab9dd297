// Cost of one processed frame of the plug-in: the key poll and the playback
// service, on Radio Off, with a folder station playing, and with the track
// list open (the list branch of the key poll); and of opening a track by its
// index. The simulated host's sound library plays in-memory streams into its
// null sink. Prints each frame's cost relative to the idle Radio Off frame,
// and the costs deep in a long list relative to a short one. Also a frame's
// cost with the plug-in's keyboard reads, read at once or key by key, against
// the same frame whose keyboard answers for nothing.

#include <benchmark/benchmark.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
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

// Every call of the keyboard functions makes one real trip into the kernel,
// standing for the trip into the system that a call of user32 makes (under
// Wine, a round trip to its server, which is what makes it dear there).
void TripIntoTheSystem() { benchmark::DoNotOptimize(::syscall(SYS_getppid)); }

int16_t JK_STDCALL KeyStateWithTrip(int32_t key) {
    TripIntoTheSystem();
    return SimGetKeyState(key);
}

int32_t JK_STDCALL KeyboardStateWithTrip(uint8_t* keys) {
    TripIntoTheSystem();
    return SimGetKeyboardState(keys);
}

// The keyboard functions of the frame: with their trip or answering for
// nothing (no key is held in these frames), and the whole-keyboard function
// there or missing.
void UseKeyboard(bool trip, bool wholeKeyboard) {
    for (SimExport& entry : SimFindModule("user32.dll")->exports) {
        if (entry.name == "GetKeyState")
            entry.address = reinterpret_cast<ProcAddress>(trip ? KeyStateWithTrip : SimGetKeyState);
        if (entry.name == "GetKeyboardState")
            entry.address =
                reinterpret_cast<ProcAddress>(trip ? KeyboardStateWithTrip : SimGetKeyboardState);
    }
    if (!wholeKeyboard) SimRemoveExport("user32.dll", "GetKeyboardState");
    // Looked up again by the next poll.
    Player.keyStateFunction = nullptr;
    Player.keyboardStateFunction = nullptr;
}

// Args: whether the keyboard calls make their trip, and whether the whole
// keyboard is read at once (else key by key).
void BM_FrameKeyReads(benchmark::State& state) {
    SetUpBenchStation(TrackCount);
    PlayBenchTrack(0);
    UseKeyboard(state.range(0) != 0, state.range(1) != 0);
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
BENCHMARK(BM_FrameKeyReads)->Args({1, 1})->Args({1, 0})->Args({0, 1});

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(
        argc, argv,
        {
            {"BM_PlayingFrame", "BM_RadioOffFrame"},
            {"BM_ListOpenFrame", "BM_RadioOffFrame"},
            {"BM_PlayingFrameAt/10000/9999", "BM_PlayingFrameAt/10/5", 1.2},
            {"BM_OpenTrackAt/10000/9999", "BM_OpenTrackAt/10/5", 1.2},
            // A frame reading the keyboard at once, and key by key as it did
            // before, against the frame whose keyboard costs nothing.
            {"BM_FrameKeyReads/1/1", "BM_FrameKeyReads/0/1"},
            {"BM_FrameKeyReads/1/0", "BM_FrameKeyReads/0/1"},
            // Key by key against at once: the trips the one reading saves.
            {"BM_FrameKeyReads/1/0", "BM_FrameKeyReads/1/1", 0.0, 10.0},
        });
}
